#pragma once

#include "ParameterMenu.h"

namespace Velorix
{
// A menu of the whole numbers of a parameter's range.
class ParameterIntMenu : public ParameterMenu
{
public:
    void setParameterInfo(const ParameterWidgetInfo* info) override;
};
} // namespace Velorix
