// The shared pickers: small list windows with which a form of another library
// lets the user choose one code or one animal. A caller sets GlobalRequest to
// SelectRecord (4) before each call; on ResponseCompleted (1) the picked
// file's record buffer holds the chosen row's fields, on any other response
// the buffer the caller had. Called with any other request a picker is a
// read-only list whose Close yields ResponseCompleted.
#pragma once

namespace shared {

// Code pickers.
void SelectSex();
void ConceivedBy();
void SelectBirthStatus();
void SelectBirthRemarks();
void SelectEaseOfCalving();
void SelectTypeOfCycle();
void SelectBreedingStatus();
void SelectUserMarks();
void SelectBreed();
void SelectBirthNotification();
void SelectAuctionCategories();
void SelectPaddocks();

// Animal pickers.
void SelectLiveAnimals();
void SelectAllAnimals();
void SelectFemalesAlias();

}  // namespace shared

namespace shared {

// GLO:SORTBYNUMBER as the data-set choice sets it: lists of animals go by the
// code's letters and then its number taken as a number.
int& SORTBYNUMBER();

}  // namespace shared
