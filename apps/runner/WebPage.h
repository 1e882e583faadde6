#pragma once
// WebPage: what the game tells the page it runs in (the browser build): its exit
// code when the game ends, for the player's page (the canvas stays on its last
// frame) and for the browser tests, which read it. On the desktop there is no
// page and nothing is told. Stateless.
class WebPage {
  public:
    static void ReportExit(int code);
};
