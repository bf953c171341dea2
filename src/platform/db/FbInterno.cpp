/*
 * Turns an engine status into the program's exception, and builds parameter blocks through the
 * engine's builder, whose buffer is read once the tags are in.
 */
#include "platform/db/FbInterno.h"

#include <QList>

namespace FbInterno {

EBancoDeDados Converter(Firebird::IStatus* status) {
    QList<qint64> codigos;
    const intptr_t* v = status->getErrors();
    // Entries are a tag and a value, but a cstring carries a length and a pointer, three slots in
    // all; a wrong step would read values as tags.
    for (int i = 0; v && v[i] != isc_arg_end;) {
        const intptr_t tag = v[i];
        if (tag == isc_arg_gds) {
            codigos << static_cast<qint64>(v[i + 1]);
            i += 2;
        } else if (tag == isc_arg_cstring) {
            i += 3;
        } else {
            i += 2;
        }
    }
    char texto[4096] = {};
    // The last byte is left out of the size and stays zero, ending the text.
    MestreFirebird()->getUtilInterface()->formatStatus(texto, sizeof texto - 1, status);
    QString mensagem = QString::fromUtf8(texto).trimmed();
    if (mensagem.isEmpty()) mensagem = QStringLiteral("Falha do banco de dados sem descricao");
    return EBancoDeDados(mensagem, codigos);
}

EBancoDeDados Converter(const Firebird::FbException& e) { return Converter(e.getStatus()); }

Bloco::Bloco(unsigned tipo) {
    m_b = MestreFirebird()->getUtilInterface()->getXpbBuilder(&m_st, tipo, nullptr, 0);
}

Bloco::~Bloco() {
    if (m_b) m_b->dispose();
}

Bloco& Bloco::Tag(unsigned char tag) {
    m_b->insertTag(&m_st, tag);
    return *this;
}

Bloco& Bloco::Int(unsigned char tag, int valor) {
    m_b->insertInt(&m_st, tag, valor);
    return *this;
}

Bloco& Bloco::Texto(unsigned char tag, const QByteArray& valor) {
    m_b->insertString(&m_st, tag, valor.constData());
    return *this;
}

// The bytes belong to the builder, so they must be used before this Bloco is destroyed.
const unsigned char* Bloco::Dados() { return m_b->getBuffer(&m_st); }
unsigned Bloco::Tamanho() { return m_b->getBufferLength(&m_st); }
}
