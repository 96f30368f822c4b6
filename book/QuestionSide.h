#pragma once

#include "book/IndexRecord.h"
#include "content/Image.h"
#include "content/Sound.h"
#include "content/Supple.h"
#include "content/Text.h"

#include <memory>

namespace sumire {

// One side of a question, the question (問題) or the answer (答え): four optional contents, owned.
struct QuestionSide {
    std::unique_ptr<Text> text;
    std::unique_ptr<Image> image;
    std::unique_ptr<Sound> sound;
    std::unique_ptr<Supple> supple;

    // Whether the side has a content of that kind worth storing: a text holding a string, an image holding
    // pixels, a sound holding bytes, a supplement whose flags word is not 0.
    bool has(DataFile kind) const;
    bool hasText() const;
    bool hasImage() const;
    bool hasSound() const;
    bool hasSupple() const;

    // Deletes all four contents.
    void clear();
};

} // namespace sumire
