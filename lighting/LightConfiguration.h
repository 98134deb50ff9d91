#pragma once
// Opening and saving the light configuration from the Lights menu.
namespace GlobalMethods {

// Asks for a light configuration file and makes it the current one.
void OpenLightConfiguration();
// Asks for a file name and writes the light-show editor's channel settings to it.
void SaveLightConfiguration();

}  // namespace GlobalMethods
