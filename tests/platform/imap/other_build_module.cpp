// A module of another build: its export has another name.
extern "C" __attribute__((visibility("default"))) void* prv_new_imap_client_v0() { return nullptr; }
