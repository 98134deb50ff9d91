#pragma once
// The foot controller's serial connection.
namespace GlobalMethods {

// Looks for the foot controller among the serial ports and connects the main
// window's serial line to it.
void ConnectToFootController();

}  // namespace GlobalMethods
