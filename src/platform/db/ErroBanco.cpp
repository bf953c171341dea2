/*
 * Reduces the engine's error codes to one kind at construction, and answers narrower questions
 * from the full list kept beside it.
 */
#include "platform/db/ErroBanco.h"

// The kind is computed from m_codigos, as the argument has already been moved from; m_codigos must
// stay declared before m_tipo.
EBancoDeDados::EBancoDeDados(const QString& mensagem, QList<qint64> codigos, QString sqlState)
    : Excecao(mensagem), m_codigos(std::move(codigos)), m_sqlState(std::move(sqlState)),
      m_tipo(Classificar(m_codigos)) {}

TTipoErroBanco EBancoDeDados::Classificar(const QList<qint64>& c) {
    using namespace CodigoFb;
    auto algum = [&](std::initializer_list<qint64> l) {
        for (qint64 x : l)
            if (c.contains(x)) return true;
        return false;
    };
    // The order of the tests decides when several codes come together: Deadlock with NetReadErr
    // gives ServidorCaiu, not ConflitoDeTrava.
    if (algum({Cancelled})) return TTipoErroBanco::Cancelado;
    if (algum({NetworkError, NetReadErr, NetWriteErr, NetConnectErr, LostDbConnection, ConnLost, Shutdown,
               AttShutdown, Unavailable}))
        return TTipoErroBanco::ServidorCaiu;
    if (algum({Login})) return TTipoErroBanco::LoginRecusado;
    if (algum({LockConflict, Deadlock, UpdateConflict, LockTimeout})) return TTipoErroBanco::ConflitoDeTrava;
    if (algum({UniqueKeyViolation, ForeignKey, CheckConstraint, NotValid, NoDup})) return TTipoErroBanco::Restricao;
    return TTipoErroBanco::Outro;
}

// Restricao also covers foreign keys and checks, so duplicates are told by their codes.
bool EBancoDeDados::ConflitoOuDuplicada() const {
    return m_tipo == TTipoErroBanco::ConflitoDeTrava || TemCodigo(CodigoFb::UniqueKeyViolation) || TemCodigo(CodigoFb::NoDup);
}

bool ConflitoOuDuplicada(const std::exception& e) {
    const auto* b = dynamic_cast<const EBancoDeDados*>(&e);
    return b && b->ConflitoOuDuplicada();
}

bool EBancoDeDados::DeEntradaSaida() const {
    // IoError lies outside the family's range, so it is tested apart.
    for (qint64 c : m_codigos)
        if (c == CodigoFb::IoError || (c >= CodigoFb::IoCreateErr && c <= CodigoFb::IoAccessErr)) return true;
    return false;
}
