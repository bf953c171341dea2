#include "core/data/MensagemZap.h"

#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/EntradasDeCompilacao.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/crypto/Resumo.h"
#include "platform/db/Consulta.h"

#include <QFile>

namespace {
constexpr int TamanhoMaximoMarca = 4096;

void LogAnexoPerdido(const std::exception& e) {
    LogErro(QStringLiteral("InsereMensagemZap"), QStringLiteral("erro"),
            QStringLiteral("anexo nao foi para o banco: ") + MensagemDaExcecao(e));
}

// The attachment's bytes, or none when the file is missing, empty or larger
// than a row holds (the row then keeps only the path). Raises when the file is
// there and cannot be read whole.
QByteArray BytesDoAnexo(const QString& aArquivo) {
    QFile arquivo(aArquivo);
    if (!arquivo.exists()) return {};
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Excecao(QStringLiteral("nao abriu %1: %2").arg(aArquivo, arquivo.errorString()));
    const qint64 tamanho = arquivo.size();
    if (tamanho <= 0 || tamanho > TamanhoMaximoAnexoZap) return {};
    const QByteArray bytes = arquivo.readAll();
    if (bytes.size() != tamanho) throw Excecao(QStringLiteral("leitura incompleta de ") + aArquivo);
    return bytes;
}

// A file problem is not the queue's: the message still goes, with its path only.
QByteArray BytesDoAnexoOuNada(const QString& aArquivo) {
    if (aArquivo.trimmed().isEmpty()) return {};
    try {
        return BytesDoAnexo(aArquivo);
    } catch (const std::exception& e) {
        LogAnexoPerdido(e);
        return {};
    }
}

void EscreverAnexo(TConexao& conexao, TTransacao& transacao, int aCodigo, const QByteArray& bytes) {
    TConsulta u(conexao, QStringLiteral("update MENSAGEM_ZAP set ANEXO_ARQUIVO = :AR  where CODIGO = :CO"),
                &transacao);
    u.Param(QStringLiteral("AR")).ComoBytes(bytes);
    u.Param(QStringLiteral("CO")).ComoInteiro(aCodigo);
    u.Executar();
}

}  // namespace

QString ChatIdDaMensagemZap(const QString& fone) {
    QString limpo;
    for (const QChar ch : fone)
        if (!QStringLiteral(" (),-./").contains(ch)) limpo += ch;
    return QStringLiteral("55") + limpo.left(2) + limpo.mid(2, 10).trimmed() + QStringLiteral("@c.us");
}

QString MarcaDoBuildDe(const QByteArray& bruto) {
    if (bruto.isEmpty() || bruto.size() > TamanhoMaximoMarca) return {};
    return QString::fromUtf8(bruto).trimmed();
}

QString MarcaDoBuild() {
    try {
        return MarcaDoBuildDe(EntradasDeCompilacao::MarcaDoFalador());
    } catch (const std::exception&) {
        return {};
    }
}

QString SeloComChave(const QByteArray& chave, const QString& marca, const QString& aFone,
                     const QString& aMensagem, const QString& aData, const QString& aHora) {
    const QString texto = marca + u'\n' + aFone.trimmed() + u'\n' + aMensagem.trimmed() + u'\n' +
                          aData.trimmed() + u'\n' + aHora.trimmed();
    return QString::fromLatin1(HmacSha256(chave, texto.toUtf8()).toHex());
}

QString SeloMensagemZap(const QString& aFone, const QString& aMensagem, const QString& aData,
                        const QString& aHora) {
    return SeloComChave(EntradasDeCompilacao::ChaveDoSeloZap(), MarcaDoBuild(), aFone, aMensagem, aData, aHora);
}

void TDados::InsereMensagemZap(const QString& anexo, const QString& fone, const QString& Mensagem,
                               const QString& MensagemPadrao, const QString& Pessoa, const QString& Empresa,
                               const QString& Origem) {
    const QString chat = ChatIdDaMensagemZap(fone);
    // One instant for the row and its seal; whole seconds, as the seal reads them.
    const QDateTime agora = Relogio::Agora();
    const QDate dia = agora.date();
    const QTime hora(agora.time().hour(), agora.time().minute(), agora.time().second());
    // Falador sends every committed "PENDENTES" row at once, so the row and its
    // file are committed together: a pending row without its file would go out
    // without it, and a stop between two commits would lose the file for good.
    const QByteArray bytesDoAnexo = BytesDoAnexoOuNada(anexo);

    TConsultaCompartilhada& q = ConsultasDe(*this).Q(QStringLiteral("qryMensagemZap"));
    try {
        if (!q.Ativa()) q.Abrir();
        q.Inserir();
        q.Definir(QStringLiteral("CODIGO"), Numerador(QStringLiteral("MENSAGEM_ZAP"), QStringLiteral("CODIGO"), QStringLiteral("N")));
        q.Definir(QStringLiteral("DATA"), dia);
        q.Definir(QStringLiteral("HORA"), hora);
        q.Definir(QStringLiteral("ANEXO"), anexo);
        q.Definir(QStringLiteral("MENSAGEM"), Mensagem);
        q.Definir(QStringLiteral("STATUS"), QStringLiteral("PENDENTES"));
        q.Definir(QStringLiteral("FONE"), chat);
        q.Definir(QStringLiteral("MENSAGEM_PADRAO"), MensagemPadrao);
        q.Definir(QStringLiteral("NOME"), Pessoa);
        q.Definir(QStringLiteral("EMPRESA"), Empresa);
        q.Definir(QStringLiteral("ORIGEM"), Origem);
        q.Definir(QStringLiteral("SELO"), SeloMensagemZap(chat, Mensagem, dia.toString(QStringLiteral("yyyy-MM-dd")),
                                                          hora.toString(QStringLiteral("HH:mm:ss"))));
        // The file goes in the row's own insert: the queue's post commits it.
        if (!bytesDoAnexo.isEmpty()) q.Definir(QStringLiteral("ANEXO_ARQUIVO"), bytesDoAnexo);
        q.Postar();
        if (Transacao.Ativa()) Transacao.Commit();
    } catch (...) {
        // The caller reports the message as not queued: nothing of it may be
        // committed later by another write on the shared transaction.
        if (q.EmEdicao()) q.Cancelar();
        DesfazerEmSilencio(Transacao);
        throw;
    }
}

void TDados::GravarAnexoMensagemZap(int aCodigo, const QString& aArquivo) {
    try {
        const QByteArray bytes = BytesDoAnexo(aArquivo);
        if (bytes.isEmpty()) return;
        EscreverAnexo(Conexao, Transacao, aCodigo, bytes);
        if (Transacao.Ativa()) Transacao.Commit();
    } catch (const std::exception& e) {
        DesfazerEmSilencio(Transacao);
        LogAnexoPerdido(e);
    }
}
