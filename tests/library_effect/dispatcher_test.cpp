// The packet dispatcher inside a test effect: bindings, marks, dispatch order, shared
// and portless bindings, failing handlers, and the ready-made single-value handler.

#include "effect_fixture.h"

#include <new>
#include <stdexcept>

using namespace tambrix::test;

namespace
{

// A handler that writes a fixed byte pattern, fails, or throws, and counts its calls.
class ScriptedHandler : public AAX_IPacketHandler
{
public:
    // Selects what Call does. Write fills the packet. Fail returns an error result. The two Throw
    // modes raise standard exceptions, so the tests can see how dispatch turns them into a result.
    enum class Mode
    {
        Write,
        Fail,
        ThrowBadAlloc,
        ThrowOutOfRange
    };

    // calls points at a counter the test owns. Every copy made through Clone keeps the same
    // pointer, so calls through any copy add up in one count.
    ScriptedHandler(Mode mode, uint8_t pattern, int* calls) : mMode(mode), mPattern(pattern), mCalls(calls) {}

    // The handlers are locals of the setup lambda, yet the tests count calls made long after it
    // returns. Those calls can only reach copies made here, and each copy shares mMode, mPattern
    // and the counter.
    AAX_IPacketHandler* Clone() const override { return new ScriptedHandler(*this); }

    // The count goes up before the mode is acted on, so failing and throwing calls are counted
    // too. The identifier is ignored.
    AAX_Result Call(AAX_CParamID, AAX_CPacket& ioPacket) const override
    {
        ++*mCalls;
        switch (mMode)
        {
        case Mode::Write:
            *ioPacket.GetPtr<uint16_t>() = static_cast<uint16_t>(mPattern * 0x101);
            return AAX_SUCCESS;
        case Mode::Fail:
            return AAX_ERROR_NULL_OBJECT;
        case Mode::ThrowBadAlloc:
            throw std::bad_alloc();
        case Mode::ThrowOutOfRange:
            throw std::out_of_range("packet");
        }
        // Reached only for a value outside the four enumerators.
        return AAX_SUCCESS;
    }

private:
    Mode mMode;
    uint8_t mPattern;
    int* mCalls;
};

std::vector<uint8_t> Bytes(uint8_t pattern)
{
    // The two-byte image that Mode::Write leaves in a packet for this pattern.
    return {pattern, pattern};
}

template <class T>
std::vector<uint8_t> BytesOf(T value)
{
    // The raw object bytes in host order, for comparing with what the single-value handler copies
    // into a packet.
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

// A float parameter that answers the value queries it is told to: bool true,
// float 0.75, int32 -7, double 440.125.
class ManyValuesParameter : public AAX_CParameter<float>
{
public:
    // Bit flags, combined with |, that choose which of the GetValueAs queries below answer.
    enum Answers
    {
        Bool = 1,
        Float = 2,
        Int32 = 4,
        Double = 8
    };

    ManyValuesParameter(const char* identifier, int answers)
        : AAX_CParameter<float>(identifier, AAX_CString(identifier), 0.0f, AAX_CLinearTaperDelegate<float>(),
                                AAX_CNumberDisplayDelegate<float, 3>(), true),
          mAnswers(answers)
    {
    }

    // Each query answers its fixed value only when its flag is set. Otherwise it returns false, so
    // a caller trying types in turn moves on to the next one.
    bool GetValueAsBool(bool* value) const override { return Answer(Bool, value, true); }
    bool GetValueAsFloat(float* value) const override { return Answer(Float, value, 0.75f); }
    bool GetValueAsInt32(int32_t* value) const override { return Answer(Int32, value, int32_t{-7}); }
    bool GetValueAsDouble(double* value) const override { return Answer(Double, value, 440.125); }

private:
    template <class T>
    bool Answer(int kind, T* out, T value) const
    {
        // On refusal *out is left untouched.
        if ((mAnswers & kind) == 0)
            return false;
        *out = value;
        return true;
    }

    int mAnswers;
};

// The registration runs inside the effect's own setup, after the three parameters exist, so
// RegisterPacket can bind to A, B and C. Initialize then carries out that setup.
class DispatcherFixture : public EffectFixture
{
protected:
    // Three plain parameters; the test registers the packets.
    void InitializeWith(std::function<void(AAX_CPacketDispatcher&)> registration)
    {
        // The setup must be set before Initialize runs it. registration is captured by value, so
        // the stored setup does not depend on InitializeWith's argument.
        Object().SetSetup(
            [registration](TestEffect& effect)
            {
                // The defaults A 0.25, B 0.5 and C 0.75 are what the single-value handler writes.
                // For example, B's post later carries 0.5.
                effect.Manager().AddParameter(MakeParameter("A", "A", 0.25f));
                effect.Manager().AddParameter(MakeParameter("B", "B", 0.5f));
                effect.Manager().AddParameter(MakeParameter("C", "C", 0.75f));
                registration(effect.Dispatcher());
                return AAX_Result(AAX_SUCCESS);
            });
        Initialize();
    }

    // Shared counter for the Write handlers of each test.
    int calls = 0;
};

} // namespace

TEST_F(DispatcherFixture, OneIdentifierOnTwoPortsPostsInRegistrationOrder)
{
    InitializeWith(
        [this](AAX_CPacketDispatcher& dispatcher)
        {
            const ScriptedHandler five(ScriptedHandler::Mode::Write, 5, &calls);
            const ScriptedHandler three(ScriptedHandler::Mode::Write, 3, &calls);
            EXPECT_EQ(dispatcher.RegisterPacket("B", 5, &five), 0);
            EXPECT_EQ(dispatcher.RegisterPacket("B", 3, &three), 0);
        });
    // Every binding starts marked, so the first dispatch posts all of them, here in registration
    // order 5 then 3, each filled by its own handler.
    ASSERT_EQ(driver->generateCoefficients(), 0);
    auto posted = driver->takePosted();
    ASSERT_EQ(Ports(posted), (std::vector<int32_t>{5, 3}));
    EXPECT_EQ(posted[0].data, Bytes(5));
    EXPECT_EQ(posted[1].data, Bytes(3));

    // Marking B marks both of its bindings, so both ports post again, still in registration order.
    EXPECT_EQ(driver->update("B", 0.5), 0);
    driver->generateCoefficients();
    EXPECT_EQ(Ports(driver->takePosted()), (std::vector<int32_t>{5, 3}));
}

TEST_F(DispatcherFixture, TwoIdentifiersOnOnePortShareOnePacketPostedOnce)
{
    InitializeWith(
        [this](AAX_CPacketDispatcher& dispatcher)
        {
            const ScriptedHandler a(ScriptedHandler::Mode::Write, 0xA, &calls);
            const ScriptedHandler c(ScriptedHandler::Mode::Write, 0xC, &calls);
            // Registered C first and A second on the same port 7.
            dispatcher.RegisterPacket("C", 7, &c);
            dispatcher.RegisterPacket("A", 7, &a);
        });
    driver->generateCoefficients();
    auto posted = driver->takePosted();
    ASSERT_EQ(Ports(posted), std::vector<int32_t>{7});
    EXPECT_EQ(posted[0].data, Bytes(0xA)); // through "A", the first identifier in byte order
    // Only one handler ran for the shared packet, not one per identifier.
    EXPECT_EQ(calls, 1);

    // A mark through "C" marks the shared packet, which "A" (first in order) fills.
    driver->update("C", 0.1);
    // The mark set through C refills the packet through A's handler. The data stays 0xA and calls
    // rises to 2.
    driver->generateCoefficients();
    posted = driver->takePosted();
    ASSERT_EQ(Ports(posted), std::vector<int32_t>{7});
    EXPECT_EQ(posted[0].data, Bytes(0xA));
    EXPECT_EQ(calls, 2);
}

TEST_F(DispatcherFixture, APortlessBindingIsNeverPosted)
{
    InitializeWith(
        [this](AAX_CPacketDispatcher& dispatcher)
        {
            const ScriptedHandler handler(ScriptedHandler::Mode::Write, 1, &calls);
            // Port -1 is a binding with no port. Registering it still answers 0.
            EXPECT_EQ(dispatcher.RegisterPacket("A", -1, &handler), 0);
        });
    driver->update("A", 0.9);
    EXPECT_EQ(driver->generateCoefficients(), 0);
    EXPECT_TRUE(driver->takePosted().empty());
    // The handler is not even called for a portless binding, let alone posted.
    EXPECT_EQ(calls, 0);
}

TEST_F(DispatcherFixture, ClearingTheMarkBeforeTheFirstDispatchSuppressesTheNewPacket)
{
    InitializeWith(
        [](AAX_CPacketDispatcher& dispatcher)
        {
            // Bound without a handler. B's post below carries its parameter value 0.5 as a float.
            dispatcher.RegisterPacket("A", 2);
            dispatcher.RegisterPacket("B", 4);
            // Clearing A's mark before any dispatch means port 2 is never posted. SetDirty on an
            // unbound identifier or on null still answers 0.
            EXPECT_EQ(dispatcher.SetDirty("A", false), 0);
            EXPECT_EQ(dispatcher.SetDirty("Unbound", true), 0);
            EXPECT_EQ(dispatcher.SetDirty(nullptr, true), 0);
        });
    driver->generateCoefficients();
    const auto posted = driver->takePosted();
    ASSERT_EQ(Ports(posted), std::vector<int32_t>{4});
    EXPECT_EQ(PacketFloat(posted[0]), 0.5f);
}

TEST_F(DispatcherFixture, FailingAndThrowingHandlersPostNothingAndLeaveThePacketClean)
{
    int failing = 0;
    InitializeWith(
        [&failing, this](AAX_CPacketDispatcher& dispatcher)
        {
            const ScriptedHandler fail(ScriptedHandler::Mode::Fail, 0, &failing);
            const ScriptedHandler write(ScriptedHandler::Mode::Write, 9, &calls);
            dispatcher.RegisterPacket("A", 1, &fail);
            dispatcher.RegisterPacket("B", 2, &write);
        });
    // The failing handler posts nothing for port 1, yet dispatch still answers 0 and port 2 posts.
    EXPECT_EQ(driver->generateCoefficients(), 0);
    EXPECT_EQ(Ports(driver->takePosted()), std::vector<int32_t>{2});
    EXPECT_EQ(failing, 1);
    EXPECT_EQ(driver->generateCoefficients(), 0); // port 1 was cleared though not posted
    EXPECT_EQ(failing, 1);

    // Only a failure: nothing posted, 0.
    driver->update("A", 0.3);
    EXPECT_EQ(driver->generateCoefficients(), 0);
    EXPECT_TRUE(driver->takePosted().empty());
}

TEST_F(DispatcherFixture, ExceptionsInHandlersBecomeUnknownExceptionAndTheOthersStillPost)
{
    int throwing = 0;
    InitializeWith(
        [&throwing, this](AAX_CPacketDispatcher& dispatcher)
        {
            const ScriptedHandler badAlloc(ScriptedHandler::Mode::ThrowBadAlloc, 0, &throwing);
            const ScriptedHandler outOfRange(ScriptedHandler::Mode::ThrowOutOfRange, 0, &throwing);
            const ScriptedHandler write(ScriptedHandler::Mode::Write, 9, &calls);
            dispatcher.RegisterPacket("A", 1, &badAlloc);
            dispatcher.RegisterPacket("B", 2, &write);
            dispatcher.RegisterPacket("C", 3, &outOfRange);
        });
    // Both thrown exceptions, bad_alloc and out_of_range alike, become
    // AAX_ERROR_UNKNOWN_EXCEPTION. Dispatch goes on past port 1, so port 2 still posts.
    EXPECT_EQ(driver->generateCoefficients(), AAX_ERROR_UNKNOWN_EXCEPTION);
    EXPECT_EQ(Ports(driver->takePosted()), std::vector<int32_t>{2});
    EXPECT_EQ(throwing, 2);
    // The throwing bindings' marks were cleared too, so neither handler runs again and the result
    // is back to 0.
    EXPECT_EQ(driver->generateCoefficients(), 0);
    EXPECT_EQ(throwing, 2);
}

TEST_F(DispatcherFixture, AnUninitializeFromWithinPostPacketEndsTheDispatch)
{
    InitializeWith(
        [this](AAX_CPacketDispatcher& dispatcher)
        {
            const ScriptedHandler write(ScriptedHandler::Mode::Write, 7, &calls);
            dispatcher.RegisterPacket("A", 1, &write);
            dispatcher.RegisterPacket("B", 2, &write);
        });
    int posts = 0;
    // The hook runs as each packet is posted, letting the test act from inside the dispatch loop.
    driver->setPacketHook(
        [&](const aaxhost::PostedPacket&)
        {
            // The host takes the effect down while the first packet is being posted.
            if (++posts == 1)
            {
                // Uninitializing here must stop the loop at once, before B's packet on port 2 is
                // filled.
                EXPECT_EQ(driver->uninitialize(), 0);
            }
        });
    EXPECT_EQ(driver->generateCoefficients(), 0);
    driver->setPacketHook({});
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(calls, 1); // the second packet is neither filled nor posted
    // After the uninitialize, a further dispatch posts nothing.
    EXPECT_EQ(driver->generateCoefficients(), 0);
    EXPECT_EQ(posts, 1);
}

TEST_F(DispatcherFixture, RegisteringWithoutHandlerOrIdentifierBindsNothing)
{
    InitializeWith(
        [](AAX_CPacketDispatcher& dispatcher)
        {
            // A null handler is refused with a nonzero result and binds nothing, so marking A
            // later posts nothing.
            EXPECT_NE(dispatcher.RegisterPacket("A", 1, nullptr), 0);
            // The handler wraps the dispatcher's own single-value generator, so here only the null
            // identifier causes the refusal.
            const AAX_CPacketHandler<AAX_CPacketDispatcher> handler(
                &dispatcher, &AAX_CPacketDispatcher::GenerateSingleValuePacket);
            EXPECT_NE(dispatcher.RegisterPacket(nullptr, 1, &handler), 0);
        });
    driver->update("A", 0.3);
    EXPECT_EQ(driver->generateCoefficients(), 0);
    EXPECT_TRUE(driver->takePosted().empty());
}

TEST_F(DispatcherFixture, AHandlerWithoutMemberFunctionAnswersNullObject)
{
    InitializeWith([](AAX_CPacketDispatcher&) {});
    // A packet for port 0 that no binding owns, used only as the Call argument.
    AAX_CPacket packet(0);
    const AAX_CPacketHandler<AAX_CPacketDispatcher> empty(
        &Object().Dispatcher(),
        static_cast<AAX_CPacketHandler<AAX_CPacketDispatcher>::IdentifierHandler>(nullptr));
    // A handler with no member function answers AAX_ERROR_NULL_OBJECT, and its clone keeps that
    // behaviour.
    EXPECT_EQ(empty.Call("A", packet), AAX_ERROR_NULL_OBJECT);
    std::unique_ptr<AAX_IPacketHandler> copy(empty.Clone());
    EXPECT_EQ(copy->Call("A", packet), AAX_ERROR_NULL_OBJECT);
}

TEST_F(DispatcherFixture, TheSingleValueHandlerWritesTheFloatOrLeavesThePacketAlone)
{
    InitializeWith([](AAX_CPacketDispatcher&) {});
    AAX_CPacketDispatcher& dispatcher = Object().Dispatcher();
    // A new packet starts marked and holds no bytes.
    AAX_CPacket packet(4);
    EXPECT_TRUE(packet.IsDirty());
    EXPECT_EQ(packet.GetSize(), 0u);

    // An unknown identifier answers AAX_ERROR_NULL_OBJECT and writes nothing.
    EXPECT_EQ(dispatcher.GenerateSingleValuePacket("Nope", packet), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(packet.GetSize(), 0u);

    // C's value 0.75 is written as a 4-byte float.
    EXPECT_EQ(dispatcher.GenerateSingleValuePacket("C", packet), 0);
    ASSERT_EQ(packet.GetSize(), 4u);
    float value = 0.0f;
    std::memcpy(&value, packet.GetData(), sizeof(value));
    EXPECT_EQ(value, 0.75f);

    // A failing call after a successful one keeps the earlier bytes and size.
    EXPECT_EQ(dispatcher.GenerateSingleValuePacket("Nope", packet), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(packet.GetSize(), 4u);
    std::memcpy(&value, packet.GetData(), sizeof(value));
    EXPECT_EQ(value, 0.75f);
}

TEST_F(DispatcherFixture, TheSingleValueHandlerTakesTheFirstTypeTheParameterAnswers)
{
    using P = ManyValuesParameter;
    // The handler tries bool, float, int32 and double in that order, and the first type answered
    // wins. Each row drops the types before the one it shows. bool true is written as a 4-byte 1,
    // and a parameter answering none gives AAX_ERROR_NULL_OBJECT and an empty packet.
    const struct
    {
        const char* identifier;
        int answers;
        AAX_Result result;
        std::vector<uint8_t> data;
    } cases[] = {
        {"bool", P::Bool | P::Float | P::Int32 | P::Double, 0, BytesOf(uint32_t{1})},
        {"float", P::Float | P::Int32 | P::Double, 0, BytesOf(0.75f)},
        {"int32", P::Int32 | P::Double, 0, BytesOf(int32_t{-7})},
        {"double", P::Double, 0, BytesOf(440.125)},
        {"none", 0, AAX_ERROR_NULL_OBJECT, {}},
    };
    InitializeWith([](AAX_CPacketDispatcher&) {});
    for (const auto& c : cases)
    {
        Object().Manager().AddParameter(new P(c.identifier, c.answers));
        // A fresh packet for each case, so a refused case shows zero bytes rather than the
        // previous case's.
        AAX_CPacket packet(0);
        EXPECT_EQ(Object().Dispatcher().GenerateSingleValuePacket(c.identifier, packet), c.result)
            << c.identifier;
        const auto* data = static_cast<const uint8_t*>(packet.GetData());
        EXPECT_EQ(std::vector<uint8_t>(data, data + packet.GetSize()), c.data) << c.identifier;
    }
}

TEST_F(DispatcherFixture, DispatchAnswersWithTheResultOfTheLastPost)
{
    InitializeWith(
        [this](AAX_CPacketDispatcher& dispatcher)
        {
            const ScriptedHandler write(ScriptedHandler::Mode::Write, 1, &calls);
            dispatcher.RegisterPacket("A", 1, &write);
            dispatcher.RegisterPacket("B", 2, &write);
        });
    // The host refuses the post of one port (a throwing hook is answered with kResultUnexpected).
    int32_t refused = 1;
    // The hook throws for the port named by refused, and the host answers that post with
    // kResultUnexpected.
    driver->setPacketHook(
        [&](const aaxhost::PostedPacket& packet)
        {
            if (packet.port == refused)
                throw std::runtime_error("refused");
        });
    // Port 1 is refused but port 2, posted last, is taken, so the dispatch answers 0: only the
    // last post's result counts.
    EXPECT_EQ(driver->generateCoefficients(), 0); // port 1 refused, then port 2 taken

    refused = 2;
    // Both are marked again so both post, and this time the refused port 2 is the last one.
    driver->update("A", 0.1);
    driver->update("B", 0.1);
    EXPECT_EQ(driver->generateCoefficients(), aaxhost::kResultUnexpected);
    driver->setPacketHook({});
}

TEST(PacketData, HoldsZeroedBytesAndRefusesSizeZero)
{
    AAX_CPacket::SPacketData data;
    // Storage from Get starts zeroed.
    auto* bytes = static_cast<uint8_t*>(data.Get(8));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(bytes[i], 0);
    bytes[0] = 0x11;
    // Growing to 16 bytes keeps the byte already written and zeroes the new ones.
    bytes = static_cast<uint8_t*>(data.Get(16));
    EXPECT_EQ(bytes[0], 0x11);
    EXPECT_EQ(bytes[15], 0);
    // A size of 0 is refused with std::out_of_range.
    EXPECT_THROW(data.Get(0), std::out_of_range);
}
