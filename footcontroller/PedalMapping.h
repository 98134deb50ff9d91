#pragma once
// The pedal functions of the foot controller's twelve slots.
namespace GlobalMethods {

// Loads the pedal functions of slots 1 to 12 from the preferences into the pedal tables.
void LoadButtonMapping();

}  // namespace GlobalMethods
