/*
 * Prepares a statement without running it, to read its plan or just to have the engine check and
 * load what it needs. Both public functions go through ComComandoPreparado, which picks the
 * transaction, lends the statement to a callback and frees it afterwards.
 */
#include "platform/db/PlanoDoComando.h"

#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/FbInterno.h"
#include "platform/db/Transacao.h"

#include <functional>
#include <memory>
#include <vector>

using namespace FbInterno;

namespace {
// Prepares `sql` (named parameters allowed), hands the statement to `usar`
// and frees it.
void ComComandoPreparado(TConexao& conexao, const QString& sql, TTransacao* transacao,
                         const std::function<void(Firebird::IStatement*, Status&)>& usar) {
    QStringList nomes;
    // Named parameters are swapped for the engine's own markers before preparing; the collected
    // names are not needed, as nothing is bound or run.
    const QByteArray texto = TConsulta::TrocarParametros(sql, nomes).toUtf8();
    std::unique_ptr<TTransacao> propria;
    // A null or inactive transaction is replaced by a read-only one that lives for this call. If
    // something other than an FbException escapes, its destructor rolls it back.
    if (!transacao || !transacao->Ativa()) {
        propria = std::make_unique<TTransacao>(conexao, TOpcoesTransacao::Leitura());
        propria->Iniciar();
        transacao = propria.get();
    }
    try {
        Status st;
        Firebird::IStatement* stmt = conexao.AnexoEmUso()->prepare(&st, transacao->Handle(), 0, texto.constData(),
                                                                    SQL_DIALECT_V6, 0);
        usar(stmt, st);
        stmt->free(&st);
    } catch (const Firebird::FbException& e) {
        if (propria) DesfazerEmSilencio(*propria);
        throw Converter(e);
    }
    if (propria) propria->Commit();
}
}

QString PlanoDoComando(TConexao& conexao, const QString& sql, TTransacao* transacao) {
    QString plano;
    ComComandoPreparado(conexao, sql, transacao, [&](Firebird::IStatement* stmt, Status& st) {
        const unsigned char item = isc_info_sql_get_plan;
        std::vector<unsigned char> buf(64 * 1024);
        stmt->getInfo(&st, 1, &item, static_cast<unsigned>(buf.size()), buf.data());
        // The reply is a tag byte, a two-byte length with the low byte first, then the text: 0x2C
        // 0x01 means 300 bytes from position 3. A reply with another tag leaves the plan empty.
        if (buf[0] == isc_info_sql_get_plan) {
            const unsigned n = static_cast<unsigned>(buf[1]) | (static_cast<unsigned>(buf[2]) << 8);
            plano = QString::fromUtf8(reinterpret_cast<const char*>(buf.data() + 3), static_cast<int>(n)).trimmed();
        }
    });
    return plano;
}

void PrepararSemRodar(TConexao& conexao, const QString& sql, TTransacao* transacao) {
    ComComandoPreparado(conexao, sql, transacao, [](Firebird::IStatement*, Status&) {});
}
