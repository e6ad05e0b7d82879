// The Simple MAPI calling interface: records, flags, result codes and the
// entry-point types, as the mail library "MAPI32.DLL" publishes them. Every
// entry point uses the Windows standard calling convention (WINAPI) and is
// exported under its plain name.
#pragma once

#include <windows.h>

namespace simplemapi {

typedef ULONG_PTR LHandle;  // session handle

// One file attachment.
struct FileDesc {
    ULONG reserved;
    ULONG flags;
    ULONG position;
    LPSTR pathName;
    LPSTR fileName;
    LPVOID fileType;
};

// One recipient (or the originator).
struct RecipDesc {
    ULONG reserved;
    ULONG recipClass;  // kOrig, kTo, kCc, kBcc
    LPSTR name;        // display name
    LPSTR address;     // "SMTP:" + address
    ULONG entryIdSize;
    LPVOID entryId;
};

struct Message {
    ULONG reserved;
    LPSTR subject;
    LPSTR noteText;
    LPSTR messageType;
    LPSTR dateReceived;
    LPSTR conversationId;
    ULONG flags;
    RecipDesc* originator;
    ULONG recipCount;
    RecipDesc* recips;
    ULONG fileCount;
    FileDesc* files;
};

// Recipient classes.
enum : ULONG { kOrig = 0, kTo = 1, kCc = 2, kBcc = 3 };

// Flags of the calls.
enum : ULONG { kLogonUi = 0x1, kNewSession = 0x2, kDialog = 0x8 };

// Result codes.
enum : ULONG {
    kSuccess = 0,
    kUserAbort = 1,
    kFailure = 2,
    kLoginFailure = 3,
    kInsufficientMemory = 5,
    kTooManyRecipients = 10,
    kUnknownRecipient = 14,
    kBadRecipType = 15,
    kNoMessages = 16,
    kInvalidMessage = 17,
    kInvalidSession = 19,
    kNetworkFailure = 23,
    kInvalidRecips = 25,
    kNotSupported = 26,
};

typedef ULONG(WINAPI* LogonFn)(ULONG_PTR uiParam, LPSTR profileName, LPSTR password, ULONG flags, ULONG reserved,
                               LHandle* session);
typedef ULONG(WINAPI* LogoffFn)(LHandle session, ULONG_PTR uiParam, ULONG flags, ULONG reserved);
typedef ULONG(WINAPI* SendMailFn)(LHandle session, ULONG_PTR uiParam, Message* message, ULONG flags, ULONG reserved);
typedef ULONG(WINAPI* FindNextFn)(LHandle session, ULONG_PTR uiParam, LPSTR messageType, LPSTR seedMessageId,
                                  ULONG flags, ULONG reserved, LPSTR messageId);
typedef ULONG(WINAPI* ReadMailFn)(LHandle session, ULONG_PTR uiParam, LPSTR messageId, ULONG flags, ULONG reserved,
                                  Message** message);
typedef ULONG(WINAPI* DetailsFn)(LHandle session, ULONG_PTR uiParam, RecipDesc* recip, ULONG flags, ULONG reserved);
typedef ULONG(WINAPI* FreeBufferFn)(LPVOID buffer);

}  // namespace simplemapi
