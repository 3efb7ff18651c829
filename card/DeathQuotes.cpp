/*
 * Holds the fixed table of quotations with their speakers and hands out one entry at a time by
 * number. The table is filled entirely from string literals, so it needs no set-up call and
 * nothing in it is ever freed. A caller passes a number to the look-up, which checks it against
 * the table's size and returns a reference into the table itself. The order of the entries matters
 * only as their numbering: 0 to 29 are the old sayings, 30 to 36 the words of the game's figures.
 */
#include "card/DeathQuotes.h"

#include "core/Checked.h"

namespace diradev {

// Sayings long in the public domain, then words of the game's own figures.
const std::array<TQuote, DeathQuoteCount> DeathQuotes = {{
    {"Cowards die many times before their deaths; the valiant never taste of death but once.",
     "William Shakespeare, Julius Caesar"},
    {"Death, be not proud, though some have called thee mighty and dreadful, for thou art not so.",
     "John Donne"},
    {"Because I could not stop for Death, he kindly stopped for me.", "Emily Dickinson"},
    {"Men fear death as children fear to go in the dark.", "Francis Bacon"},
    {"The paths of glory lead but to the grave.", "Thomas Gray"},
    {"Nothing in his life became him like the leaving it.", "William Shakespeare, Macbeth"},
    {"O death, where is thy sting? O grave, where is thy victory?",
     "Paul the Apostle, 1 Corinthians 15:55"},
    {"All men think all men mortal but themselves.", "Edward Young"},
    {"In this world nothing can be said to be certain, except death and taxes.",
     "Benjamin Franklin"},
    {"Death is nothing to us: when we are, death is not come, and when death is come, we are "
     "not.",
     "Epicurus"},
    {"Into the valley of Death rode the six hundred.", "Alfred, Lord Tennyson"},
    {"Theirs not to reason why, theirs but to do and die.", "Alfred, Lord Tennyson"},
    {"Death closes all; but something ere the end, some work of noble note, may yet be done.",
     "Alfred, Lord Tennyson, Ulysses"},
    {"The undiscovered country, from whose bourn no traveller returns.",
     "William Shakespeare, Hamlet"},
    {"A man can die but once; we owe God a death.", "William Shakespeare, Henry IV, Part 2"},
    {"I have a rendezvous with Death at some disputed barricade.", "Alan Seeger"},
    {"Death levels all things.", "Claudian"},
    {"Old soldiers never die; they simply fade away.", "British army song"},
    {"It is sweet and fitting to die for one's country.", "Horace"},
    {"Come back with your shield, or on it.", "Spartan mothers, as told by Plutarch"},
    {"Place your army in deadly peril, and it will survive.", "Sun Tzu, The Art of War"},
    {"Gather ye rosebuds while ye may, old Time is still a-flying.", "Robert Herrick"},
    {"The grave's a fine and private place, but none, I think, do there embrace.",
     "Andrew Marvell"},
    {"The last enemy that shall be destroyed is death.", "Paul the Apostle, 1 Corinthians 15:26"},
    {"Do not act as if thou wert going to live ten thousand years. Death hangs over thee.",
     "Marcus Aurelius, Meditations"},
    {"No one knows whether death, which men in their fear apprehend to be the greatest evil, may "
     "not be the greatest good.",
     "Socrates, in Plato's Apology"},
    {"The life of the dead is placed in the memory of the living.", "Cicero"},
    {"Let us prepare our minds as if we had come to the very end of life.", "Seneca"},
    {"He that dies pays all debts.", "William Shakespeare, The Tempest"},
    {"Dust thou art, and unto dust shalt thou return.", "Genesis 3:19"},
    {"A mech does not die. It stops, and waits for someone braver to climb in.",
     "Knight-Vigilant Aldric Mourne"},
    {"I have signed a hundred letters home. Make sure I do not have to sign yours.",
     "Sergeant Hallek Voss"},
    {"Death is only the last bill. Settle the others first.", "Broker Tull Amsel"},
    {"The forest buries everything, and forgets nothing.", "Grovefather Anselm Reed"},
    {"Run it hot. The cold ones are the dead ones.", "Commodore Neve Albray"},
    {"Every wreck on this field was worth something to somebody. Now it is worth something to "
     "me.",
     "Nell Bracken"},
    {"The Vow is kept by the living and paid by the dead.", "The Red Abbess Morwen Tane"},
}};

// The result refers to the table's own entry, not to a copy, so it and its two strings stay valid
// for the whole run and must not be freed. The declared size has to follow the table: one entry
// more than DeathQuoteCount does not compile, while one fewer does, and leaves a last entry whose
// two pointers are null.
const TQuote& DeathQuote(int index) {
    // The check comes first because std::array's operator[] makes none of its own that can be
    // relied on. With 37 entries, 36 gives the Abbess's saying, and 37 or -1 raises the error
    // before the table is touched.
    return DeathQuotes[CheckedIndex(index, DeathQuotes.size())];
}

} // namespace diradev
