#pragma once
// BrowserStorage: the durable storage behind the data folder in the browser
// build. There the data folder is a file system in the page's memory, loaded from
// IndexedDB before the game starts; Flush asks the page to write it back (the
// page runs one write at a time and always writes the latest state). The settings
// store flushes after every write. On the desktop the files are on disk already
// and Flush does nothing. Stateless; main thread only.
namespace engine {

class BrowserStorage {
  public:
    static void Flush();
};

}  // namespace engine
