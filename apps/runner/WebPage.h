#pragma once
// WebPage: what the game tells the page it runs in (the browser build): its exit
// code when the game ends, for the player's page (the canvas stays on its last
// frame) and for the browser tests, which read it; and a scenario script's
// restart, which the page plays as a reload on the same stored data folder. On
// the desktop there is no page and nothing is told. Stateless.
class WebPage {
  public:
    static void ReportExit(int code);
    // Stores the data folder, then reloads the page to play the script on from
    // scriptLine (the page keeps the script and skips the lines before it).
    static void Restart(int scriptLine);
};
