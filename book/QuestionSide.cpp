/*
 * Tells which contents of a side are worth storing, counting one only when its pointer is set and
 * the object itself holds something, so an empty object reads the same as an absent one.
 */
#include "book/QuestionSide.h"

namespace sumire {

bool QuestionSide::has(DataFile kind) const
{
    switch (kind) {
    case DataFile::Texts:
        return hasText();
    case DataFile::Images:
        return hasImage();
    case DataFile::Sounds:
        return hasSound();
    case DataFile::Supple:
        return hasSupple();
    }
    // Reached only by a value outside the four kinds.
    return false;
}

bool QuestionSide::hasText() const
{
    return text && text->hasText();
}

bool QuestionSide::hasImage() const
{
    return image && image->hasImage();
}

bool QuestionSide::hasSound() const
{
    return sound && sound->hasSound();
}

bool QuestionSide::hasSupple() const
{
    return supple && supple->flags() != 0;
}

void QuestionSide::clear()
{
    text.reset();
    image.reset();
    sound.reset();
    supple.reset();
}

} // namespace sumire
