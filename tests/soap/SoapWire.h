#pragma once
// Test support: writes SOAP messages into memory and reads them back from text, no sockets.

#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>

#include "soapH.h"

namespace soap_test {

/// A plain runtime context with the protocol's namespace table. Messages are written in SOAP 1.2
/// with SOAP encoding, as the proxies write them; everything read stays in the context until it is
/// destroyed. Not copyable.
class WireContext {
 public:
  WireContext() : context_(soap_new())
  {
    soap_set_namespaces(context_, namespaces);
  }
  ~WireContext()
  {
    soap_destroy(context_);
    soap_end(context_);
    soap_free(context_);
  }
  WireContext(const WireContext&) = delete;
  WireContext& operator=(const WireContext&) = delete;

  struct soap* get() const { return context_; }

  /// One message: Envelope, the context's header when set, Body with what `put` writes. `mark` runs
  /// the serialise step first. Empty text when writing fails.
  std::string Write(const std::function<void()>& mark, const std::function<int()>& put)
  {
    std::ostringstream out;
    soap_begin(context_);
    soap_set_version(context_, 2);
    context_->encodingStyle = "";
    context_->os = &out;
    soap_serializeheader(context_);
    mark();
    const bool failed = soap_begin_send(context_) || soap_envelope_begin_out(context_) ||
                        soap_putheader(context_) || soap_body_begin_out(context_) || put() ||
                        soap_body_end_out(context_) || soap_envelope_end_out(context_) ||
                        soap_end_send(context_);
    context_->os = nullptr;
    return failed ? std::string() : out.str();
  }

  /// Reads one message from text; `get` reads the Body's element. Returns the context's error
  /// (0 on success).
  int Read(const std::string& xml, const std::function<void()>& get)
  {
    std::istringstream in(xml);
    context_->is = &in;
    if (soap_begin_recv(context_) == 0 && soap_envelope_begin_in(context_) == 0 &&
        soap_recv_header(context_) == 0 && soap_body_begin_in(context_) == 0) {
      get();
      if (context_->error == 0) {
        (void)(soap_body_end_in(context_) || soap_envelope_end_in(context_) ||
               soap_end_recv(context_));
      }
    }
    context_->is = nullptr;
    return context_->error;
  }

 private:
  struct soap* context_;
};

/// Number of objects the context manages (created by its allocators and not removed).
inline int ManagedObjects(struct soap* context)
{
  int count = 0;
  for (const soap_clist* entry = context->clist; entry != nullptr; entry = entry->next)
    ++count;
  return count;
}

/// A value item of class T holding `value`, made in `context`.
template <class T, class V>
T* NewItem(struct soap* context, T* (*create)(struct soap*, int), const V& value)
{
  T* item = create(context, -1);
  item->__item = value;
  return item;
}

/// An array of `context` holding the given items (null entries are null slots).
inline vys__array* NewArray(struct soap* context, std::initializer_list<xsd__anyType*> items)
{
  vys__array* array = soap_new_vys__array(context);
  array->__sizeitem = static_cast<int>(items.size());
  array->item = static_cast<xsd__anyType**>(soap_malloc(context, sizeof(xsd__anyType*) * items.size()));
  int i = 0;
  for (xsd__anyType* item : items)
    array->item[i++] = item;
  return array;
}

/// An Envelope in SOAP 1.2 around `body`, with the protocol's prefixes bound.
inline std::string Envelope(const std::string& body, const std::string& header = {})
{
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\""
         " xmlns:SOAP-ENC=\"http://www.w3.org/2003/05/soap-encoding\""
         " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
         " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
         " xmlns:vys=\"urn:kelstream-types\" xmlns:h=\"urn:kelstream-header\""
         " xmlns:mkel=\"urn:kelstream-mini\" xmlns:ckel=\"urn:kelstream-client\""
         " xmlns:ide=\"urn:kelstream-engine\" xmlns:nskel=\"urn:kelstream\">" +
         (header.empty() ? std::string() : "<SOAP-ENV:Header>" + header + "</SOAP-ENV:Header>") +
         "<SOAP-ENV:Body>" + body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

} // namespace soap_test

/// Writes `value` of generated type `type` as the Body element `tag` (see WireContext::Write).
#define SOAP_TEST_WRITE(wire, type, value, tag)                                 \
  (wire).Write([&] { soap_serialize_##type((wire).get(), &(value)); },          \
               [&] { return soap_put_##type((wire).get(), &(value), tag, ""); })

/// Reads the Body element `tag` ("" for any name) into `value` of generated type `type`.
#define SOAP_TEST_READ(wire, xml, type, value, tag) \
  (wire).Read(xml, [&] { soap_get_##type((wire).get(), &(value), tag, nullptr); })
