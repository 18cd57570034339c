/*
 * Stores, finds and removes one secret by its attributes through libsecret's blocking calls.
 * Reading, writing and erasing each build a Call, which opens the service and fills the attribute
 * table; when the service cannot be opened, the Call's problem is the answer at once. GLib errors
 * that are reported go through failure(), which takes them over and sorts them into locked,
 * unavailable or failed. The methods share no state beyond the constant schema.
 */
#include "platform/secrets/secret_service_store.h"

#include <libsecret/secret.h>

#include <memory>
#include <string>

namespace prv {
namespace {

// The entry with a null name ends the attribute list. SECRET_SCHEMA_NONE makes searches match the
// schema name as well as the attributes, so renaming it would hide the items already stored.
const SecretSchema* schema() {
    static const SecretSchema s = {
        "prvln32.MailSecret",
        SECRET_SCHEMA_NONE,
        {
            {"program", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"mailbox", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"kind", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &s;
}

struct GObjectFree {
    void operator()(gpointer p) const { g_object_unref(p); }
};
using ServicePtr = std::unique_ptr<SecretService, GObjectFree>;

struct ErrorFree {
    void operator()(GError* e) const { g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

struct TableFree {
    void operator()(GHashTable* t) const { g_hash_table_unref(t); }
};
using TablePtr = std::unique_ptr<GHashTable, TableFree>;

// The attributes name the item; the strings live as long as the key.
TablePtr attributesOf(const SecretKey& key, const std::string& kind) {
    // No destroy functions are given, so the table frees neither keys nor values: it only borrows
    // the literals, key.mailboxId and kind.
    GHashTable* t = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(t, const_cast<char*>("program"), const_cast<char*>("prvln32"));
    if (!key.mailboxId.empty()) g_hash_table_insert(t, const_cast<char*>("mailbox"), const_cast<char*>(key.mailboxId.c_str()));
    g_hash_table_insert(t, const_cast<char*>("kind"), const_cast<char*>(kind.c_str()));
    return TablePtr(t);
}

// Takes ownership of raw, which may be null: the text is then "no answer". An error outside the
// groups tested below stays Failed with its own message.
SecretResult failure(GError* raw) {
    ErrorPtr error(raw);
    SecretResult r{SecretStatus::Failed, "", error ? error->message : "no answer"};
    if (error && error->domain == SECRET_ERROR && error->code == SECRET_ERROR_IS_LOCKED) {
        r.status = SecretStatus::Locked;
    } else if (error && error->domain == G_DBUS_ERROR &&
               (error->code == G_DBUS_ERROR_SERVICE_UNKNOWN || error->code == G_DBUS_ERROR_NAME_HAS_NO_OWNER ||
                error->code == G_DBUS_ERROR_NO_REPLY || error->code == G_DBUS_ERROR_DISCONNECTED ||
                error->code == G_DBUS_ERROR_SPAWN_CHILD_EXITED || error->code == G_DBUS_ERROR_SPAWN_EXEC_FAILED)) {
        r.status = SecretStatus::Unavailable;
    } else if (error && error->domain == G_IO_ERROR) {
        r.status = SecretStatus::Unavailable;  // no session bus
    }
    return r;
}

ServicePtr open(SecretResult& problem) {
    GError* error = nullptr;
    SecretService* service =
        secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (!service) {
        problem = failure(error);
        // Without a service nothing can be tried, so an unsorted error counts as unavailable here,
        // while Locked is kept.
        if (problem.status == SecretStatus::Failed) problem.status = SecretStatus::Unavailable;
        return nullptr;
    }
    if (error) g_error_free(error);
    return ServicePtr(service);
}

// What each call needs: the service, opened for it, and the item's attributes.
struct Call {
    explicit Call(const SecretKey& key) : kind(secretKindKeyword(key.kind)) {
        service = open(problem);
        attributes = attributesOf(key, kind);
    }
    // Must stay declared before attributes, whose table points into it: members are built in this
    // order and destroyed in reverse. The SecretKey must outlive the Call too.
    std::string kind;
    SecretResult problem;
    ServicePtr service;
    TablePtr attributes;
};

bool defaultCollectionLocked(SecretService* service) {
    SecretCollection* c =
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, nullptr);
    // An unreachable collection counts as not locked, so write() keeps the error it already has.
    if (!c) return false;
    const bool locked = secret_collection_get_locked(c);
    g_object_unref(c);
    return locked;
}

}  // namespace

bool SecretServiceStore::available() {
    SecretResult problem;
    ServicePtr service = open(problem);
    if (!service) return false;
    // A proxy can be created for a bus name nobody owns, so opening alone does not prove a running
    // service; an owner does.
    gchar* owner = g_dbus_proxy_get_name_owner(G_DBUS_PROXY(service.get()));
    const bool answering = owner != nullptr;
    g_free(owner);
    return answering;
}

SecretResult SecretServiceStore::read(const SecretKey& key) {
    Call call(key);
    if (!call.service) return call.problem;
    GError* error = nullptr;
    GList* items = secret_service_search_sync(call.service.get(), schema(), call.attributes.get(),
                                              static_cast<SecretSearchFlags>(SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS),
                                              nullptr, &error);
    if (error) {
        g_list_free_full(items, g_object_unref);
        return failure(error);
    }
    SecretResult result{SecretStatus::NotFound};
    if (!items) {
        // An item in a collection that stayed locked is not listed as found.
        GList* all = secret_service_search_sync(call.service.get(), schema(), call.attributes.get(), SECRET_SEARCH_ALL,
                                                nullptr, nullptr);
        // This search lacks SECRET_SEARCH_UNLOCK, so it does not prompt a second time; one locked
        // match is enough to answer Locked instead of NotFound.
        for (GList* i = all; i; i = i->next) {
            if (secret_item_get_locked(SECRET_ITEM(i->data))) result.status = SecretStatus::Locked;
        }
        g_list_free_full(all, g_object_unref);
        return result;
    }
    SecretItem* item = SECRET_ITEM(items->data);
    if (SecretValue* value = secret_item_get_secret(item)) {
        gsize length = 0;
        const gchar* bytes = secret_value_get(value, &length);
        // The length is passed on so that zero bytes within the secret survive; the copy must be
        // made before the value is released.
        result = {SecretStatus::Done, std::string(bytes, length)};
        secret_value_unref(value);
    } else if (secret_item_get_locked(item)) {
        result.status = SecretStatus::Locked;
    }
    g_list_free_full(items, g_object_unref);
    return result;
}

SecretResult SecretServiceStore::write(const SecretKey& key, std::string_view secret, std::string_view label) {
    Call call(key);
    if (!call.service) return call.problem;
    // The explicit length is needed because a string_view need not end in a zero byte; the label
    // is copied into a std::string for the same reason.
    SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
    const std::string itemLabel(label);
    GError* error = nullptr;
    // An item that already has these attributes is updated, not doubled.
    const gboolean stored = secret_service_store_sync(call.service.get(), schema(), call.attributes.get(),
                                                      SECRET_COLLECTION_DEFAULT, itemLabel.c_str(), value,
                                                      nullptr, &error);
    secret_value_unref(value);
    if (stored) return {SecretStatus::Done};
    SecretResult r = failure(error);
    // A plain failure does not tell the cause, so the default collection is asked whether it is
    // locked.
    if (r.status == SecretStatus::Failed && defaultCollectionLocked(call.service.get())) {
        r.status = SecretStatus::Locked;
    }
    return r;
}

SecretResult SecretServiceStore::erase(const SecretKey& key) {
    Call call(key);
    if (!call.service) return call.problem;
    GError* error = nullptr;
    // The returned flag is not used: it is also false when no item matched, and only error tells a
    // failure.
    secret_service_clear_sync(call.service.get(), schema(), call.attributes.get(), nullptr, &error);
    if (error) return failure(error);
    return {SecretStatus::Done};  // also when there was nothing to remove
}

}  // namespace prv
