/*
 * Ties a widget or a plain callback to one parameter id by a model subscription. Model values
 * arrive in show(), while a widget's edits and drags travel back through the three callbacks set
 * in the constructor, which the destructor clears again.
 */
#include "ParameterAttachment.h"

namespace Velorix
{
ParameterAttachment::ParameterAttachment(ParameterModel& modelToUse, iParameterWidget& widgetToBind,
                                         int32_t parameterId)
    : model(modelToUse), widget(&widgetToBind), id(parameterId)
{
    widget->valueChanged = [this](double value) { model.setValue(id, value); };
    widget->gestureStarted = [this]
    {
        // Repeated starts open one model gesture only, matching the single end that endGesture
        // sends.
        if (!inGesture)
            model.beginGesture(id);
        inGesture = true;
    };
    widget->gestureEnded = [this] { endGesture(); };
    subscription = model.subscribe(id, [this](double value, bool infoChanged) { show(value, infoChanged); });
}

ParameterAttachment::ParameterAttachment(ParameterModel& modelToUse, int32_t parameterId, Show showValue)
    : model(modelToUse), widget(nullptr), follow(std::move(showValue)), id(parameterId)
{
    subscription = model.subscribe(id, [this](double value, bool infoChanged) { show(value, infoChanged); });
}

ParameterAttachment::~ParameterAttachment()
{
    // Ending the subscription first keeps the value that endGesture may publish below from
    // reaching the widget.
    subscription.reset();
    if (widget == nullptr)
        return;
    widget->valueChanged = nullptr;
    widget->gestureStarted = nullptr;
    widget->gestureEnded = nullptr;
    endGesture();
}

void ParameterAttachment::endGesture()
{
    if (!inGesture)
        return;
    inGesture = false;
    model.endGesture(id);
}

void ParameterAttachment::show(double value, bool infoChanged)
{
    if (widget == nullptr)
    {
        follow(value);
        return;
    }
    if (infoChanged)
    {
        // The description goes in before the value, so the widget takes the value with its new
        // range already set.
        ParameterInfo info;
        if (model.getInfo(id, info))
        {
            const auto widgetInfo = ParameterWidgetInfo::fromParameterInfo(info);
            widget->setParameterInfo(&widgetInfo);
        }
        else
            widget->setParameterInfo(nullptr);
    }
    widget->setValue(value);
}
} // namespace Velorix
