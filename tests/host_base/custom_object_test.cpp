// A host object of the kind later host components are: two interfaces,
// registered with the factory, reached through a host unknown.
#include "aaxhost/Host.h"
#include "aaxhost/UnknownPtr.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{

using namespace aaxhost;

// The component id and the two interface ids differ only in the last byte, so a lookup that
// confused them would fail the queries below; the factory keys on kThingComponent, while queries
// use kThingV1 and kOtherV1.
constexpr Uid kThingComponent{0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr Uid kThingV1{0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 9}};
constexpr Uid kOtherV1{0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 10}};

class IThing : public IACFUnknown
{
public:
    virtual Result Post(uint32_t field, const void* data, uint32_t size) = 0; // 3
protected:
    // The destructor is protected so no caller can delete through an interface pointer; the
    // object's lifetime runs only through Release.
    ~IThing() = default;
};

class IOther : public IACFUnknown
{
public:
    virtual Result Name(const char* text, double value) = 0; // 3
protected:
    ~IOther() = default;
};

// Both interfaces live on one object: each method records its call with its arguments on the
// shared recorder, then returns what answer gives for that method name, which is kResultOk until
// setResult changes it.
class Thing final : public HostObjectOf<IThing, IOther>
{
public:
    explicit Thing(std::shared_ptr<CallRecorder> recorder) : HostObjectOf("Thing", std::move(recorder)) {}
    Result Post(uint32_t field, const void* data, uint32_t size) override
    {
        // The bytes are copied when the call is recorded, so the caller's later writes do not
        // reach the record; null data is recorded as nullptr.
        record("Post", {uint64_t{field}, bytesArg(data, size), uint64_t{size}});
        return answer("Post", kResultOk);
    }
    Result Name(const char* text, double value) override
    {
        record("Name", {textArg(text), value});
        return answer("Name", kResultOk);
    }

protected:
    ~Thing() override = default;
    void* findInterface(const Uid& iid) noexcept override
    {
        if (iid == kThingV1)
            return as<IThing>();
        if (iid == kOtherV1)
            return as<IOther>();
        return nullptr;
    }
};

class CustomObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The count is taken before the host exists, so TearDown can check that every object this
        // test made is gone.
        liveAtStart = HostObject::liveCount();
        host = std::make_unique<Host>();
        host->factory().registerComponent(kThingComponent, [](const CreateRequest& request)
                                          { return HostRef<HostObject>(makeHost<Thing>(request.recorder)); });
    }
    void TearDown() override
    {
        // The host is destroyed before the count is compared, so whatever it still holds is let go
        // first.
        host.reset();
        EXPECT_EQ(HostObject::liveCount(), liveAtStart) << "host objects leaked";
    }
    int64_t liveAtStart = 0;
    std::unique_ptr<Host> host;
};

TEST_F(CustomObjectTest, TwoInterfacesOneObject)
{
    void* thing = nullptr;
    // Create hands back one reference, on the IThing pointer.
    ASSERT_EQ(host->factory().Create(kThingComponent, nullptr, kThingV1, &thing), kResultOk);
    auto* asThing = static_cast<IThing*>(thing);
    void* other = nullptr;
    ASSERT_EQ(asThing->QueryInterface(kOtherV1, &other), kResultOk);
    EXPECT_NE(other, thing); // a second interface has its own pointer
    void* unknownFromOther = nullptr;
    ASSERT_EQ(static_cast<IOther*>(other)->QueryInterface(IID_IACFUnknown, &unknownFromOther), kResultOk);
    EXPECT_EQ(unknownFromOther, thing); // the primary interface answers for the object

    HostObject* object = HostObject::fromUnknown(static_cast<IOther*>(other));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object, HostObject::fromUnknown(asThing));
    // Three references: one from Create and one from each of the two QueryInterface calls above.
    EXPECT_EQ(object->refCount(), 3u);

    uint8_t packet[4] = {0x3F, 0x80, 0x00, 0x00};
    EXPECT_EQ(asThing->Post(3, packet, 4), kResultOk);
    packet[0] = 0; // the record keeps the bytes as they were
    EXPECT_EQ(static_cast<IOther*>(other)->Name("Gain", 0.5), kResultOk);
    object->setResult("Post", -20004);
    // The overridden result applies to every later Post, and the call is still recorded.
    EXPECT_EQ(asThing->Post(3, nullptr, 0), -20004);

    const auto posts = host->recorder().calls("Thing", "Post");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].arg<Bytes>(1), (Bytes{0x3F, 0x80, 0x00, 0x00}));
    EXPECT_EQ(posts[0].toString(), "Thing.Post(3, [3F 80 00 00], 4)");
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(posts[1].args.at(1)));
    const auto names = host->recorder().calls("Name");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].toString(), "Thing.Name(\"Gain\", 0.5)");
    // Both methods record the same address because they run on one object.
    EXPECT_EQ(names[0].address, posts[0].address);

    static_cast<IOther*>(other)->Release();
    asThing->Release();
    // Releasing two of the three references leaves 1; the last Release below destroys the object.
    EXPECT_EQ(object->refCount(), 1u);
    static_cast<IACFUnknown*>(unknownFromOther)->Release(); // last one: gone
}

TEST_F(CustomObjectTest, ProvidedThroughAHostUnknown)
{
    HostRef<HostUnknown> controller = makeHost<HostUnknown>(host->sharedRecorder(), "ControllerUnknown");
    HostRef<Thing> thing = makeHost<Thing>(host->sharedRecorder());
    controller->provide(kThingV1, HostRef<HostObject>(thing));
    controller->provide(kOtherV1, HostRef<HostObject>(thing));
    // 3 is the test's own HostRef plus one for each provide call.
    EXPECT_EQ(thing->refCount(), 3u);
    EXPECT_EQ(controller->provider(kThingV1), thing.get());

    void* out = nullptr;
    ASSERT_EQ(controller->primaryInterface()->QueryInterface(kOtherV1, &out), kResultOk);
    EXPECT_EQ(out, static_cast<void*>(static_cast<IOther*>(thing.get())));
    // The query adds a reference, which the next line gives back.
    EXPECT_EQ(thing->refCount(), 4u);
    static_cast<IOther*>(out)->Release();

    // A refusal on either the provider or the unknown makes the query fail; allowAll lifts only
    // the provider's refusals.
    thing->refuse(kOtherV1); // the provider's own switch
    EXPECT_EQ(controller->primaryInterface()->QueryInterface(kOtherV1, &out), kResultNoInterface);
    thing->allowAll();
    controller->refuse(kOtherV1); // the unknown's switch
    EXPECT_EQ(controller->primaryInterface()->QueryInterface(kOtherV1, &out), kResultNoInterface);
    EXPECT_EQ(controller->primaryInterface()->QueryInterface(kThingV1, &out), kResultOk);
    static_cast<IThing*>(out)->Release();

    const auto queries = host->recorder().calls("ControllerUnknown", "QueryInterface");
    // Four queries were made above and all four are recorded, the refused ones included.
    ASSERT_EQ(queries.size(), 4u);
    EXPECT_TRUE(queries[0].arg<Uid>(0) == kOtherV1);
}

TEST_F(CustomObjectTest, ReferencesAndRecordsFromManyThreads)
{
    void* out = nullptr;
    ASSERT_EQ(host->factory().Create(kThingComponent, nullptr, kThingV1, &out), kResultOk);
    auto* thing = static_cast<IThing*>(out);
    // 4 threads of 500 rounds give 2000 posts and 2000 AddRefs; each thread posts its own index as
    // both field and byte, so the check below catches arguments mixed between threads.
    constexpr int kThreads = 4;
    constexpr int kRounds = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [thing, t]
            {
                for (int i = 0; i < kRounds; ++i)
                {
                    thing->AddRef();
                    const uint8_t byte = static_cast<uint8_t>(t);
                    thing->Post(static_cast<uint32_t>(t), &byte, 1);
                    thing->Release();
                }
            });
    for (auto& thread : threads)
        thread.join();
    // Every AddRef was paired with a Release, so only the reference from Create remains, released
    // at the end.
    EXPECT_EQ(HostObject::fromUnknown(thing)->refCount(), 1u);
    const auto posts = host->recorder().calls("Post");
    ASSERT_EQ(posts.size(), static_cast<std::size_t>(kThreads * kRounds));
    for (const Call& call : posts)
        EXPECT_EQ(call.arg<Bytes>(1), Bytes{static_cast<uint8_t>(call.arg<uint64_t>(0))});
    EXPECT_EQ(host->recorder().count("AddRef"), static_cast<std::size_t>(kThreads * kRounds));
    thing->Release();
}

TEST_F(CustomObjectTest, UnknownPtrOwnsOneReference)
{
    HostRef<Thing> thing = makeHost<Thing>(host->sharedRecorder());
    {
        Result result = kResultFail;
        // The query leaves the result in result and adds one reference, giving 2.
        auto other = UnknownPtr<IOther>::query(thing->primaryInterface(), kOtherV1, &result);
        EXPECT_EQ(result, kResultOk);
        ASSERT_TRUE(other);
        EXPECT_EQ(thing->refCount(), 2u);
        UnknownPtr<IOther> copy = other;
        EXPECT_EQ(thing->refCount(), 3u);
        // Assigning a pointer to the same object leaves the count unchanged.
        copy = other; // same object: count unchanged
        EXPECT_EQ(thing->refCount(), 3u);
        auto missing = UnknownPtr<IOther>::query(thing->primaryInterface(), kThingComponent, &result);
        EXPECT_EQ(result, kResultNoInterface);
        EXPECT_FALSE(missing);
        EXPECT_FALSE(UnknownPtr<IOther>::query(nullptr, kOtherV1));
        // put() releases what it held before handing out the slot.
        EXPECT_EQ(thing->primaryInterface()->QueryInterface(kOtherV1, copy.put()), kResultOk);
        // put dropped copy's reference (3 to 2) and the query added one back (2 to 3).
        EXPECT_EQ(thing->refCount(), 3u);
    }
    // Leaving the scope, other and copy each release one reference, so only the test's HostRef is
    // left.
    EXPECT_EQ(thing->refCount(), 1u);
}

} // namespace
