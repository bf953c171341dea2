#pragma once
// Errors of the Firebird engine as the program sees them: the engine's error
// codes (the status vector's GDS codes), its message and a kind that rules
// test (server gone, lock conflict, constraint).
#include "platform/base/Excecao.h"

#include <QList>

enum class TTipoErroBanco {
    Outro,
    ServidorCaiu,      // the connection or the server went away
    ConflitoDeTrava,   // lock conflict, deadlock, update conflict, lock time-out
    Restricao,         // unique, primary or foreign key, check, not null
    LoginRecusado,     // user name or password refused
    Cancelado,         // the operation was cancelled (fb_cancel_operation)
};

class EBancoDeDados : public Excecao {
public:
    EBancoDeDados(const QString& mensagem, QList<qint64> codigos, QString sqlState = {});
    // Name used by the error hook and log lines; contains "database", so the
    // hook shows these as failures.
    QString Classe() const override { return QStringLiteral("EDatabaseError"); }
    // First GDS code of the status vector (0 when none).
    qint64 Codigo() const { return m_codigos.isEmpty() ? 0 : m_codigos.first(); }
    const QList<qint64>& Codigos() const { return m_codigos; }
    bool TemCodigo(qint64 codigo) const { return m_codigos.contains(codigo); }
    const QString& SqlState() const { return m_sqlState; }
    TTipoErroBanco Tipo() const { return m_tipo; }
    // The engine could not read or write the database file (disk full, a
    // failing disk, a file it may not touch).
    bool DeEntradaSaida() const;
    // Another computer got there first: a lock conflict or a duplicate key,
    // which a short retry of the same write settles.
    bool ConflitoOuDuplicada() const;

    static TTipoErroBanco Classificar(const QList<qint64>& codigos);

private:
    QList<qint64> m_codigos;
    QString m_sqlState;
    TTipoErroBanco m_tipo;
};

// The same for any exception: false when it is not the engine's.
bool ConflitoOuDuplicada(const std::exception& e);

// GDS codes the program names.
namespace CodigoFb {
constexpr qint64 BadDbFormat = 335544323;
constexpr qint64 ConnectReject = 335544421;  // the other end refused the line (a server gone behind a relay)
constexpr qint64 IoError = 335544344;
constexpr qint64 IoCreateErr = 335544733;  // the io_*_err family runs to IoAccessErr
constexpr qint64 IoAccessErr = 335544739;
constexpr qint64 LockConflict = 335544345;
constexpr qint64 Deadlock = 335544336;
constexpr qint64 NotValid = 335544347;
constexpr qint64 NoDup = 335544349;
constexpr qint64 Unavailable = 335544375;
constexpr qint64 WrongOds = 335544379;
constexpr qint64 UpdateConflict = 335544451;
constexpr qint64 ForeignKey = 335544466;
constexpr qint64 Login = 335544472;
constexpr qint64 LockTimeout = 335544510;
constexpr qint64 Except = 335544517;
constexpr qint64 Shutdown = 335544528;
constexpr qint64 CheckConstraint = 335544558;
constexpr qint64 ConnLost = 335544648;
constexpr qint64 UniqueKeyViolation = 335544665;
constexpr qint64 IoOpenErr = 335544734;
constexpr qint64 NetLookupErr = 335544704;
constexpr qint64 NetworkError = 335544721;
constexpr qint64 NetConnectErr = 335544722;
constexpr qint64 NetReadErr = 335544726;
constexpr qint64 NetWriteErr = 335544727;
constexpr qint64 LostDbConnection = 335544741;
constexpr qint64 Cancelled = 335544794;
constexpr qint64 AttShutdown = 335544856;
constexpr qint64 ConfAccessDenied = 335544831;
}
