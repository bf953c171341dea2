#include "schema/update/IdentidadeRevenda.h"

#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "schema/update/TravaAplicacao.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {
const QStringList& ChavesDoResponsavel() {
    static const QStringList c = {QStringLiteral("CNPJ"), QStringLiteral("NOME"), QStringLiteral("EMAIL"),
                                  QStringLiteral("TELEFONE")};
    return c;
}

// A refusal whose text is the reason.
struct ERecusa {
    QString motivo;
};

QJsonObject Objeto(const QJsonObject& raiz, const QString& chave) {
    const QJsonValue v = raiz.value(chave);
    if (v.isNull()) throw ERecusa{QStringLiteral("Identidade incompleta.")};
    if (v.isUndefined()) throw ERecusa{QStringLiteral("Chave %1 nao encontrada na identidade").arg(chave)};
    if (!v.isObject()) throw ERecusa{QStringLiteral("Chave %1 da identidade nao e um objeto").arg(chave)};
    return v.toObject();
}

// Character size of each text column of a table (0 when unbounded, as a blob).
QHash<QString, int> Colunas(TConexao& c, TTransacao& tx, const QString& tabela) {
    TConsulta q(c, QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), COALESCE(F.RDB$CHARACTER_LENGTH, 0) "
                                  "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                  "WHERE RF.RDB$RELATION_NAME = :TABELA"),
                &tx);
    q.Param(QStringLiteral("TABELA")).ComoTexto(tabela);
    q.Abrir();
    QHash<QString, int> colunas;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) colunas.insert(q.Campo(0).ComoTexto(), q.Campo(1).ComoInteiro());
    return colunas;
}

// Checks every key against the object and the table's columns; the column
// names come from the fixed key lists, never from the file.
void ConferirValores(const QJsonObject& obj, const QStringList& chaves, const QHash<QString, int>& colunas) {
    for (const QString& k : chaves) {
        if (!obj.contains(k)) throw ERecusa{QStringLiteral("Identidade incompleta: ") + k};
        if (!colunas.contains(k)) throw ERecusa{QStringLiteral("A base precisa da coluna ") + k};
        const int tamanho = colunas.value(k);
        if (tamanho > 0 && obj.value(k).toString().size() > tamanho)
            throw ERecusa{QStringLiteral("O campo %1 excede o tamanho da base (%2).").arg(k).arg(tamanho)};
    }
}

void Ligar(TConsulta& q, const QJsonObject& obj, const QStringList& chaves) {
    for (const QString& k : chaves) q.Param(k).ComoTexto(obj.value(k).toString());
}

void AcrescentarColunaRuvudaro(TConexao& c) {
    c.ExecutarDireto(QStringLiteral(
        "EXECUTE BLOCK AS BEGIN "
        "IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'CONFIG' "
        "AND RDB$FIELD_NAME = 'TELA_FUNDO_RUVUDARO')) THEN "
        "EXECUTE STATEMENT 'ALTER TABLE CONFIG ADD TELA_FUNDO_RUVUDARO VARCHAR(200)'; END"));
}

void Gravar(TConexao& c, const QJsonObject& config, const QJsonObject& resp) {
    // The column is added in a transaction of its own: a column added inside
    // the writing transaction could not be written before its commit.
    AcrescentarColunaRuvudaro(c);
    TTransacao& tx = c.Transacao();
    tx.Iniciar();
    try {
        const QStringList& chaves = ChavesDaIdentidade();
        ConferirValores(config, chaves, Colunas(c, tx, QStringLiteral("CONFIG")));
        QStringList sets;
        for (const QString& k : chaves) sets << k + QStringLiteral(" = :") + k;
        TConsulta upd(c, QStringLiteral("UPDATE CONFIG SET ") + sets.join(QStringLiteral(", ")), &tx);
        Ligar(upd, config, chaves);
        upd.Executar();
        if (upd.RegistrosAfetados() == 0) throw ERecusa{QStringLiteral("A base nao tem CONFIG.")};

        const QStringList& cr = ChavesDoResponsavel();
        ConferirValores(resp, cr, Colunas(c, tx, QStringLiteral("RESPONSAVEL_TECNICO")));
        TConsulta rt(c, QStringLiteral("UPDATE RESPONSAVEL_TECNICO SET CNPJ = :CNPJ, NOME = :NOME, EMAIL = :EMAIL, "
                                       "TELEFONE = :TELEFONE WHERE CODIGO = 1"),
                     &tx);
        Ligar(rt, resp, cr);
        rt.Executar();
        if (rt.RegistrosAfetados() == 0) {
            TConsulta ins(c, QStringLiteral("INSERT INTO RESPONSAVEL_TECNICO (CODIGO, CNPJ, NOME, EMAIL, TELEFONE) "
                                            "VALUES (1, :CNPJ, :NOME, :EMAIL, :TELEFONE)"),
                          &tx);
            Ligar(ins, resp, cr);
            ins.Executar();
        }
        tx.Commit();
    } catch (...) {
        DesfazerEmSilencio(tx);
        throw;
    }
}

void Validar(const QJsonDocument& doc, QJsonObject& config, QJsonObject& resp) {
    const QJsonObject raiz = doc.object();
    const QJsonValue formato = raiz.value(QStringLiteral("formato"));
    if (!doc.isObject() || !formato.isDouble() || formato.toDouble() != 1.0)
        throw ERecusa{QStringLiteral("Formato de identidade invalido.")};
    config = Objeto(raiz, QStringLiteral("config"));
    resp = Objeto(raiz, QStringLiteral("responsavel_tecnico"));
    for (const QString& k : ChavesObrigatoriasDaIdentidade())
        if (config.value(k).toString().trimmed().isEmpty())
            throw ERecusa{QStringLiteral("Identidade obrigatoria vazia: ") + k};
    if (resp.value(QStringLiteral("CNPJ")).toString().trimmed().isEmpty() ||
        resp.value(QStringLiteral("NOME")).toString().trimmed().isEmpty())
        throw ERecusa{QStringLiteral("Responsavel tecnico incompleto.")};
}
}

const QStringList& ChavesDaIdentidade() {
    static const QStringList c = {
        QStringLiteral("EMPRESA"),         QStringLiteral("CNPJ"),          QStringLiteral("TITULO_SISTEMA"),
        QStringLiteral("SUB_TITULO_SISTEMA"), QStringLiteral("CONTATO"),    QStringLiteral("EMAIL_SUPORTE"),
        QStringLiteral("FONE1"),           QStringLiteral("FONE2"),         QStringLiteral("SITE"),
        QStringLiteral("LINK_TREINAMENTO"), QStringLiteral("TELA_ABERTURA"), QStringLiteral("TELA_FUNDO_LOGIN"),
        QStringLiteral("TELA_FUNDO"),      QStringLiteral("TELA_FUNDO_RUVUDARO")};
    return c;
}

const QStringList& ChavesObrigatoriasDaIdentidade() {
    static const QStringList c = {QStringLiteral("TITULO_SISTEMA"), QStringLiteral("SUB_TITULO_SISTEMA"),
                                  QStringLiteral("CONTATO"), QStringLiteral("EMAIL_SUPORTE"), QStringLiteral("FONE1")};
    return c;
}

bool AplicarIdentidade(TConexao& conexao, const QString& texto, QString& erro) {
    try {
        QJsonParseError falha{};
        QString limpo = texto;
        if (limpo.startsWith(QChar(0xFEFF))) limpo.remove(0, 1);
        const QJsonDocument doc = QJsonDocument::fromJson(limpo.toUtf8(), &falha);
        QJsonObject config, resp;
        Validar(doc, config, resp);
        if (!conexao.Conectado()) throw ERecusa{QStringLiteral("A conexao do ERP precisa estar aberta para aplicar a identidade.")};
        if (conexao.Transacao().Ativa()) throw ERecusa{QStringLiteral("Conclua as operacoes pendentes antes de atualizar a identidade.")};
        Gravar(conexao, config, resp);
        LogInfo(QStringLiteral("Atualizacao"), QStringLiteral("identidade aplicada"),
                config.value(QStringLiteral("TITULO_SISTEMA")).toString());
        return true;
    } catch (const ERecusa& r) {
        erro = QStringLiteral("Nao foi possivel gravar a identidade: ") + r.motivo;
    } catch (const std::exception& e) {
        erro = QStringLiteral("Nao foi possivel gravar a identidade: ") + MensagemDaExcecao(e);
    }
    LogErro(QStringLiteral("Atualizacao"), QStringLiteral("identidade recusada"), erro);
    return false;
}

bool AplicarIdentidadePendente(TConexao& conexao, const QString& pastaDoPrograma, QString& erro) {
    const QString arquivo = QDir(pastaDoPrograma).filePath(QStringLiteral("identidade-revenda.json"));
    if (!QFile::exists(arquivo)) return true;
    try {
        TTravaAplicacao trava(pastaDoPrograma);
        QFile f(arquivo);
        if (!f.exists()) return true;
        if (!f.open(QIODevice::ReadOnly)) throw Excecao(f.errorString());
        const QString texto = QString::fromUtf8(f.readAll());
        f.close();
        if (!AplicarIdentidade(conexao, texto, erro)) return false;
        QFile::remove(arquivo);
        return true;
    } catch (const std::exception& e) {
        erro = QStringLiteral("Nao foi possivel concluir a identidade da atualizacao: ") + MensagemDaExcecao(e);
        return false;
    }
}
