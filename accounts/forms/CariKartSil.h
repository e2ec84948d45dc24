#pragma once
// Deleting an account card after its question, from whichever screen shows the card (the account
// list, the statement). Here, not in the account list, so that the statement reaches it without
// going through the list form.

namespace kartsil {

// Deletes the card (no live movement) or marks it old (live movements) after the question; only
// "Evet" changes anything. Callers reload their own dataset afterwards.
void soruylaSil(int cariId);

} // namespace kartsil
