// The texts of the parser's value stack.  A semantic value is a handle into
// this pool: the scanner stores each TEXT token here and every rule action
// stores its result here.  Nothing is freed during a statement (a statement
// of 255 characters makes a few hundred texts at most); Reset makes every
// slot free again before the next statement, and the slots keep their
// storage, so a long run of statements allocates almost nothing.
//
// A token's text is a piece of the statement, which stays put until the
// statement ends: the pool keeps a view of it rather than a copy.
//
// Each text also keeps its readings (values/value.h) once they are known:
// read on the first ReadingsOf, or given with an integer result, so that
// no text is read twice and an integer result is never read at all.
#ifndef VESK_CORE_TEXT_POOL_H_
#define VESK_CORE_TEXT_POOL_H_

#include <string>
#include <string_view>
#include <vector>

#include "values/value.h"

namespace vesk {

class TextPool {
 public:
  // Forgets every text; handles given out before are no longer valid.
  void Reset() { used_ = 0; }

  // Keeps a view of a text that stays unchanged until the next Reset.
  // The scanner adds most texts this way, once a token: when the pool must
  // grow, the whole call goes out of line, so that the common case holds no
  // call and its callers need not save registers around one.
  int AddView(std::string_view text) {
    if (used_ == made_) return AddViewGrowing(text);
    Slot& slot = slots_[used_];
    slot.view = text;
    slot.form = Form::kView;
    slot.read = false;
    return static_cast<int>(used_++);
  }
  // Stores a copy of the text (or takes the string over) and returns its
  // handle.
  int Add(std::string_view text) {
    Slot& slot = NextSlot();
    slot.text.clear();
    slot.text.append(text.data(), text.size());
    slot.form = Form::kOwned;
    slot.read = false;
    return static_cast<int>(used_++);
  }
  int Add(std::string&& text) {
    Slot& slot = NextSlot();
    slot.text = std::move(text);
    slot.form = Form::kOwned;
    slot.read = false;
    return static_cast<int>(used_++);
  }
  // Stores the number n with its readings; its text, FormatInteger(n), is
  // written only when asked for (most integer results are only operands
  // of the next operator).
  int AddInteger(int32_t n) {
    Slot& slot = NextSlot();
    slot.form = Form::kNumber;
    slot.read = true;
    slot.readings = IntegerReadings(n);
    return static_cast<int>(used_++);
  }

  // The text of a handle.  Valid until the next Add or Own.
  std::string_view operator[](int handle) {
    Slot& slot = slots_[static_cast<size_t>(handle)];
    if (slot.form == Form::kView) return slot.view;
    if (slot.form == Form::kNumber) WriteNumber(slot);
    return slot.text;
  }
  // The readings of a handle's text (ClassifyReadings), kept from the
  // first call on.  Valid until the next Add.
  Readings& ReadingsOf(int handle) {
    Slot& slot = slots_[static_cast<size_t>(handle)];
    if (!slot.read) {
      // Not a number: those come with their readings.
      ClassifyReadings(slot.form == Form::kView ? slot.view : std::string_view(slot.text),
                  &slot.readings);
      slot.read = true;
    }
    return slot.readings;
  }

  // Whether a handle's text is a view (AddView): a piece of a text that
  // stays unchanged past the next Reset, as long as that text does.
  bool IsView(int handle) const {
    return slots_[static_cast<size_t>(handle)].form == Form::kView;
  }

  // The text of a handle as a string of the pool's own, to be changed in
  // place; a view is copied first, and the readings are forgotten.  Valid
  // until the next Add or Own.
  std::string& Own(int handle) {
    Slot& slot = slots_[static_cast<size_t>(handle)];
    if (slot.form == Form::kView) slot.text.assign(slot.view.data(), slot.view.size());
    if (slot.form == Form::kNumber) WriteNumber(slot);
    slot.form = Form::kOwned;
    slot.read = false;
    return slot.text;
  }
  size_t Used() const { return used_; }

 private:
  // Where a slot's text is.
  enum class Form : uint8_t {
    kView,    // in `view`
    kOwned,   // in `text`
    kNumber,  // not written yet: the number is readings.intValue
  };
  struct Slot {
    std::string text;
    std::string_view view;
    Form form = Form::kView;
    bool read = false;  // whether `readings` holds the text's readings
    Readings readings;
  };

  // Writes the text of a number's slot.
  static void WriteNumber(Slot& slot) {
    char digits[kIntegerDigits];
    size_t length = WriteInteger(digits, slot.readings.intValue);
    slot.text.clear();  // no overlap with the digits: no need for assign
    slot.text.append(digits, length);
    slot.form = Form::kOwned;
  }

  Slot& NextSlot() {
    if (used_ == made_) Grow();
    return slots_[used_];
  }
  [[gnu::noinline]] int AddViewGrowing(std::string_view text) {
    Grow();
    return AddView(text);
  }
  // Out of line: the hot path of Add stays small.
  [[gnu::noinline]] void Grow() {
    // Room for a usual statement at once rather than growing step by step.
    if (slots_.empty()) slots_.reserve(kFirstSlots);
    slots_.emplace_back();
    made_ = slots_.size();
  }

  static constexpr size_t kFirstSlots = 32;

  std::vector<Slot> slots_;
  size_t used_ = 0;
  // slots_.size(), kept apart: a vector's size divides by the size of a
  // slot, which is no power of two, and every Add asks for it.
  size_t made_ = 0;
};

}  // namespace vesk

#endif  // VESK_CORE_TEXT_POOL_H_
