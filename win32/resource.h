// Identifiers of the resources in greetcard.rc.
#pragma once

// The program's icon, numbered 1 in packaging/windows/program.rc.
#define IDI_PROGRAM 1
#define IDD_NAME_PROMPT 100
#define IDC_PROMPT_MESSAGE 101
#define IDC_PROMPT_FIELD 102
