// Identifiers of the resources in greetcard.rc.
#pragma once

#define IDD_NAME_PROMPT 100
#define IDC_PROMPT_MESSAGE 101
#define IDC_PROMPT_FIELD 102
