#pragma once
// The file manager's content-plugin interface as far as Pelloran uses it: the constants and the
// exported functions. Every function is __stdcall; pelloran.def exports them undecorated, which is
// how a 32-bit host looks them up.
#include <windows.h>

namespace content {

// Field types, as ContentGetSupportedField and ContentGetValue(W) return them.
constexpr int ft_nomorefields = 0;
constexpr int ft_numeric_32 = 1;
constexpr int ft_string = 8;
constexpr int ft_stringw = 11;

// Results of ContentGetValue(W) and ContentFindValueW.
constexpr int ft_nosuchfield = -1;
constexpr int ft_fileerror = -2;
constexpr int ft_fieldempty = -3;
constexpr int ft_found = 1;
constexpr int ft_notfound = -8;

// Results and flags of ContentSetValueW.
constexpr int ft_setsuccess = 0;

// Field flags from ContentGetSupportedFieldFlags.
constexpr int contflags_edit = 1;
constexpr int contflags_fieldsearch = 32;

struct ContentDefaultParamStruct {
    int size;
    DWORD PluginInterfaceVersionLow;
    DWORD PluginInterfaceVersionHi;
    char DefaultIniName[MAX_PATH];
};

// What ContentFindValueW's FieldValue points to for a string field.
struct StringSearchValue {
    const char* ansi;
    const WCHAR* wide;
    BOOL wideOnly;  // the wide text holds characters the ANSI one cannot show
};

}  // namespace content

extern "C" {
int __stdcall ContentGetSupportedField(int FieldIndex, char* FieldName, char* Units, int maxlen);
int __stdcall ContentGetSupportedFieldFlags(int FieldIndex);
int __stdcall ContentGetValueW(WCHAR* FileName, int FieldIndex, int UnitIndex, void* FieldValue,
                               int maxlen, int flags);
int __stdcall ContentGetValue(char* FileName, int FieldIndex, int UnitIndex, void* FieldValue,
                              int maxlen, int flags);
void __stdcall ContentSetDefaultParams(content::ContentDefaultParamStruct* dps);
int __stdcall ContentSetValueW(WCHAR* FileName, int FieldIndex, int UnitIndex, int FieldType,
                               void* FieldValue, int flags);
int __stdcall ContentGetSupportedOperators(int FieldIndex, char* FieldOperators, int maxlen);
int __stdcall ContentFindValueW(WCHAR* FileName, int FieldIndex, int UnitIndex, int OperationIndex,
                                int FieldType, int flags, void* FieldValue);
}
