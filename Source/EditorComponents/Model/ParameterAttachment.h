#pragma once

#include "ParameterModel.h"
#include "iParameterWidget.h"

#include <cstdint>
#include <functional>

namespace Velorix
{
// The one binding of a control to a parameter of the model, for the
// attachment's lifetime. Message thread only.
//
// A widget attachment gives the widget the parameter's description and every
// value the model publishes; what the user picks goes to the model, and a
// drag is one gesture. The widget must outlive the attachment.
//
// A follower attachment hands every value published to `show`: for the
// controls that draw a parameter without being its widget (a chain block's
// place and light, a routing row's choice, a toggle, a radio, a footswitch
// cell) and for what a page redraws from a parameter (the cabinet's name,
// an EQ curve). What `show` touches must outlive the attachment.
class ParameterAttachment
{
public:
    using Show = std::function<void(double value)>;

    ParameterAttachment(ParameterModel& model, iParameterWidget& widget, int32_t id);
    ParameterAttachment(ParameterModel& model, int32_t id, Show show);
    ~ParameterAttachment();

    ParameterAttachment(const ParameterAttachment&) = delete;
    ParameterAttachment& operator=(const ParameterAttachment&) = delete;

    int32_t getParameterId() const { return id; }
    // The widget bound, null for a follower.
    iParameterWidget* getWidget() const { return widget; }

private:
    void show(double value, bool infoChanged);
    void endGesture();

    ParameterModel& model;
    iParameterWidget* const widget;
    const Show follow;
    const int32_t id;
    bool inGesture = false;
    ParameterModel::Subscription subscription;
};
} // namespace Velorix
