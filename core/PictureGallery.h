#pragma once
// PictureGallery: a developer scene component that shows every picture of the
// pictures folder — the common ones and those of the game's language — each with
// its key under it, laid out by the grid layout of its node (the "Pictures"
// scene). For looking at the pictures in each language (runner --scene Pictures
// --lang zh|en --screenshot F.png). Owned by its node.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

class PictureGallery : public engine::Component {
    RUNNER_FIELDS(labelSize);

  public:
    const char* TypeName() const override { return "PictureGallery"; }
    void Start() override;

    int labelSize = 15;  // font size of the keys

    // Every picture key of the language: the common folder's and the language
    // folder's, each once, in key order ("_Down" and "_Gray" companions included).
    static std::vector<std::string> Keys(const char* languageFolder);
};
