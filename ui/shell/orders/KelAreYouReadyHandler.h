#pragma once
// The readiness request of the local listener.

class mkel__AreYouReady_Response;

/**
    Answers mkel:AreYouReady without an order: m-bReady true and m-Hwnd the main window handle
    (`VyMainWindowHandle::GetForAnswer`, 0 when never stored). Never fails; makes no host call.
*/
class KelAreYouReadyHandler
{
 public:
  static void Register();
  static void Unregister();
  static void Fill(mkel__AreYouReady_Response& answer);
};
