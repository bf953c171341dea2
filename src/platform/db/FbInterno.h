#pragma once
// Private helpers of the data layer around the client library's C++ API.
#include "platform/db/ErroBanco.h"
#include "platform/db/MotorFirebird.h"

#include <firebird/Interface.h>
#include <ibase.h>

namespace FbInterno {

// A status object for one call sequence; throws FbException on failure.
class Status {
public:
    Status() : m_st(MestreFirebird()->getStatus()) {}
    ~Status() { m_st.dispose(); }
    Firebird::ThrowStatusWrapper* operator&() { return &m_st; }
    Firebird::ThrowStatusWrapper* p() { return &m_st; }

private:
    Firebird::ThrowStatusWrapper m_st;
};

// The engine's failure as the program's exception.
EBancoDeDados Converter(const Firebird::FbException& e);
EBancoDeDados Converter(Firebird::IStatus* status);

// Builds a parameter block (DPB, TPB...) and keeps its bytes.
class Bloco {
public:
    explicit Bloco(unsigned tipo);
    ~Bloco();
    Bloco& Tag(unsigned char tag);
    Bloco& Int(unsigned char tag, int valor);
    Bloco& Texto(unsigned char tag, const QByteArray& valor);
    const unsigned char* Dados();
    unsigned Tamanho();

private:
    Status m_st;
    Firebird::IXpbBuilder* m_b;
};
}
