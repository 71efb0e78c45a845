#pragma once

// A control that follows a frame controller on its own terms: the controller calls this instead
// of writing its settings into the control's properties by name.
class IQmrtFrameControllerClient
{
public:
    virtual ~IQmrtFrameControllerClient() = default;
    virtual void FrameControllerChanged() = 0;
};
