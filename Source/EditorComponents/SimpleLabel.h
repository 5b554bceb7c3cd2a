#pragma once

#include "SimpleTextButton.h"

namespace Velorix
{
// A fixed caption: a SimpleTextButton of its own type, styled like one.
class SimpleLabel : public SimpleTextButton
{
public:
    using SimpleTextButton::SimpleTextButton;
};
} // namespace Velorix
