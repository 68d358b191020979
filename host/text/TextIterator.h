#pragma once
// Walking a story's text by code point.

#include "host/text/ITextModel.h"

namespace hs {

// Yields the UTF-32 code points of a text model from a position: a surrogate pair as one code
// point, a lone surrogate as U+FFFD. The model must outlive the iterator.
class TextIterator {
public:
  TextIterator(const ITextModel* model, int32 position) : model_(model), position_(position) {}

  bool IsValid() const { return model_ && position_ >= 0 && position_ < model_->TotalLength(); }
  char32_t operator*() const { return model_->GetCodePoint(position_); }
  TextIterator& operator++() {
    int32 units = 1;
    model_->GetCodePoint(position_, &units);
    position_ += units;
    return *this;
  }
  int32 Position() const { return position_; }

private:
  const ITextModel* model_;
  int32 position_;
};

}  // namespace hs
