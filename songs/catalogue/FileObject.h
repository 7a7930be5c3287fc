#pragma once
// A row of the player's music-file browser on screen. The browser comes with the song import
// popups; until then the row is only the type that the global settings list.

class FileObject {
public:
    virtual ~FileObject() = default;
};
