/* grpdde32: the program-group library the installer drives the desktop menu with.
 *
 * Each command function formats one Program Manager command string (at most
 * 255 bytes plus its terminating zero) and executes it in the "PROGMAN"
 * service. The result is 1 when the conversation with the service was made and
 * the command was sent, 0 when no conversation could be made or the command
 * would not fit; whether the service carried the command out is not reported.
 * No state is kept between calls.
 *
 * Texts are zero-terminated 8-bit strings. A null optional argument counts as
 * empty. For the functions taking one name, a null or empty name sends an empty
 * command.
 */
#ifndef PRV_GRPDDE32_H
#define PRV_GRPDDE32_H

#include <stdint.h>

#if defined(GRPDDE32_BUILDING)
#define GRPDDE32_API __attribute__((visibility("default")))
#else
#define GRPDDE32_API
#endif

#define GRPDDE32_SERVICE "PROGMAN"
#define GRPDDE32_COMMAND_SIZE 256

#ifdef __cplusplus
extern "C" {
#endif

/* "[CreateGroup(name,file)]", or "[CreateGroup(name)]" when file is empty. */
GRPDDE32_API int32_t pmCreateGroup(const char* groupName, const char* groupFile);
/* "[DeleteGroup(name)]" */
GRPDDE32_API int32_t pmDeleteGroup(const char* groupName);
/* "[ShowGroup(name,showCommand)]" */
GRPDDE32_API int32_t pmShowGroup(const char* groupName, uint32_t showCommand);
/* "[AddItem(command,name,icon,index,,,directory)]", or
 * "[AddItem(command,name,,,,,directory)]" when iconPath is empty. */
GRPDDE32_API int32_t pmAddItem(const char* commandLine, const char* itemName, const char* iconPath,
                               uint32_t iconIndex, const char* defaultDirectory);
/* "[DeleteItem(name)]" */
GRPDDE32_API int32_t pmDeleteItem(const char* itemName);
/* "[ReplaceItem(name)]" */
GRPDDE32_API int32_t pmReplaceItem(const char* itemName);
/* "[ReloadGroup(name)]" */
GRPDDE32_API int32_t pmReload(const char* groupName);
/* "[ExitProgman(1)]" when flag is not zero, else "[ExitProgman(0)]". */
GRPDDE32_API int32_t pmExit(int32_t flag);
/* The service's "PROGMAN" item: the group names, each followed by CR LF, as a
 * zero-terminated copy allocated with malloc; the caller releases it with
 * free(). Null when there is no conversation or no data. */
GRPDDE32_API char* pmGetGroups(void);

#ifdef __cplusplus
}
#endif

#endif
