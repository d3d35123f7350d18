#pragma once
// Free routines of the workbench: file test, upper-casing and trimming, message boxes by kind,
// number texts and their reading, and the check of a numeric edit field.
// Texts are std::string of Latin-1 bytes (see platform/Latin1.h).
#include <cstdint>
#include <string>

class QLineEdit;

// How one number is shown. Stored in files as four bytes: Fixed, Spare, Digits (LE16).
struct TNumberFormat {
  std::uint8_t Fixed = 1;  // 1 fixed-point, 0 exponent, 2 automatic (table columns)
  std::uint8_t Spare = 0;  // no meaning; kept as it is
  std::int16_t Digits = 1; // digits after the decimal point
};

// The program's infinity and the table's "no value": compared by exact equality.
extern const long double InfValue;         // the extended nearest to 1E99
extern const long double NotEnteredValue;  // the extended nearest to 9.99E99

bool FileReadable(const std::string& name);
std::string UpperStr(const std::string& s);                  // a..z only
void TrimBlanks(std::string& s, std::size_t capacity = 255); // blanks (32) only
void SoundBeep();
// Optional beep, then the message dialog of the kind; the modal result (OK 1, Cancel 2,
// Yes 6, No 7), or 0 without a dialog for a kind outside 0..6.
int MsgBox(const std::string& text, int kind, bool beep);
std::string ErrorNumberText(long long n);                    // "Error #" + n
std::string IntToShortStr(long long n, std::size_t capacity = 255);

std::string RealToText(TNumberFormat format, long double x);
void ChooseFormat(TNumberFormat& format, int significant, const long double& x);
long double RaiseToInt(int n, long double x);
long double DecLog(long double x);

// The standard conversion of the old run time: returns 0 and sets x, or returns the 1-based
// position of the first character that does not fit (length + 1 when the text ends early).
int StandardConversion(const std::string& s, long double& x);
bool TextToReal(const std::string& s, long double& x);
void TextToRealDot(std::string s, long double& x, int& code);
long double TextToRealInf(const std::string& s, bool& ok);
void CheckEditValue(QLineEdit* edit, long double& value, bool& ok, int kind,
                    long double min, long double max);
