#pragma once

#include "ParameterModel.h"
#include "iParameterWidget.h"

#include <cstdint>

namespace Velorix
{
// Binds one parameter widget to one parameter id of the model for the
// attachment's lifetime: the widget is given the parameter's description
// and every value the model publishes; what the user picks goes to the
// model, and a drag is one gesture. The widget must outlive the attachment.
// Message thread only.
class ParameterAttachment
{
public:
    ParameterAttachment(ParameterModel& model, iParameterWidget& widget, int32_t id);
    ~ParameterAttachment();

    ParameterAttachment(const ParameterAttachment&) = delete;
    ParameterAttachment& operator=(const ParameterAttachment&) = delete;

    int32_t getParameterId() const { return id; }
    iParameterWidget& getWidget() const { return widget; }

private:
    void show(double value, bool infoChanged);
    void endGesture();

    ParameterModel& model;
    iParameterWidget& widget;
    const int32_t id;
    bool inGesture = false;
    ParameterModel::Subscription subscription;
};
} // namespace Velorix
