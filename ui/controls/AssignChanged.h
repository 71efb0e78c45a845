#pragma once

// The control set's setters return early when nothing changes.
namespace qmrt {

// Stores value in field and returns true; returns false, field untouched, when they are equal.
template <class T>
bool assign(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace qmrt
