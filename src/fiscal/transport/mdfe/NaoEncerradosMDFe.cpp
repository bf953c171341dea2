/*
 * Refreshes the local list of manifests the authority still holds open and uses it to correct the
 * system's own records. Pesquisar queries by the company's CNPJ, rewrites the company's rows in
 * MDFE_ENCERRAR and then hands the open keys to ConferirTransmitidos, which consults one by one
 * the 'T' manifests absent from them. Lista reads what Pesquisar stored, and Encerrar takes a key
 * and protocol from there, so a search has to come first for either to have rows. Writes run in
 * short transactions of their own, so a failure on one manifest leaves the earlier corrections in
 * place.
 */
#include "fiscal/transport/mdfe/NaoEncerradosMDFe.h"

#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/transport/mdfe/DocumentoMDFe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/ClienteMDFe.h"

#include <QStringList>

namespace {
const QString kMDFe = QStringLiteral("MDFe");

TClienteMDFe Cliente(const TComponenteMDFe& c) {
    TConfigClienteMDFe cfg;
    cfg.tpAmb = c.tpAmb;
    cfg.arquivoCAs = c.arquivoCAs;
    cfg.limiteSegundos = c.limiteSegundos;
    return TClienteMDFe(cfg, c.certificado);
}
}  // namespace

TNaoEncerradosMDFe::TNaoEncerradosMDFe(TConexao& c, TComponenteMDFe comp, int empresa, int usuario)
    : m_conexao(c), m_comp(std::move(comp)), m_empresa(empresa), m_usuario(usuario) {}

TConferenciaMDFe TNaoEncerradosMDFe::Pesquisar() {
    TConsulta e(m_conexao, QStringLiteral("select CNPJ from EMPRESA where CODIGO = :E"));
    e.Param("E").ComoInteiro(m_empresa);
    e.Abrir();
    // A missing company row or a null CNPJ gives an empty text, and the query is still made with
    // it.
    const QString cnpj = e.Vazia() || e.Campo(0).EhNulo() ? QString() : LimparDocumento(e.Campo(0).ComoTexto());
    std::vector<TClienteMDFe::TNaoEncerrado> lista;
    TRespostaCTe r;
    QString erro;
    try {
        r = Cliente(m_comp).ConsultarNaoEncerrados(cnpj, lista);
    } catch (const std::exception& x) {
        // The error is held back until the table has been rewritten and is raised only then, so
        // the rows reflect this query even when it failed.
        erro = MensagemDaExcecao(x);
    }
    // The company's rows only: another company's list, queried at the same time, stays.
    EmTransacaoPropria(m_conexao, [&](TTransacao& tr) {
        TConsulta d(m_conexao, QStringLiteral("delete from MDFE_ENCERRAR where FK_EMPRESA = :E"), &tr);
        d.Param("E").ComoInteiro(m_empresa);
        d.Executar();
        for (const auto& m : lista) {
            // Matching on CHAVE alone means a key repeated in the answer updates its row instead
            // of failing, and a key stored under another company moves to this one. The null
            // SITUACAO puts the row back among those Lista shows.
            TConsulta i(m_conexao, QStringLiteral("update or insert into MDFE_ENCERRAR (CHAVE, PROTOCOLO, FK_EMPRESA, SITUACAO) "
                                                  "values (:C, :P, :E, null) matching (CHAVE)"), &tr);
            i.Param("C").ComoTexto(m.chave.left(44));
            i.Param("P").ComoTexto(m.protocolo.left(20));
            i.Param("E").ComoInteiro(m_empresa);
            i.Executar();
        }
    });
    if (!erro.isEmpty()) throw Excecao(erro);
    // With any other code the list can't be taken as complete, and every 'T' manifest would look
    // absent from it. The zero counts returned here skip the reconciliation.
    if (r.cStat != 111 && r.cStat != 112) {
        LogAviso(kMDFe, QStringLiteral("consulta nao encerrados"), QStringLiteral("cStat %1 - %2").arg(r.cStat).arg(r.xMotivo));
        return {};
    }
    QStringList abertos;
    for (const auto& m : lista) abertos << m.chave;
    abertos.sort();
    return ConferirTransmitidos(abertos);
}

TConferenciaMDFe TNaoEncerradosMDFe::ConferirTransmitidos(const QStringList& abertos) {
    LogInfo(kMDFe, QStringLiteral("conferindo MDF-e transmitidos com a Sefaz"), QStringLiteral("%1 abertos na Sefaz").arg(abertos.size()));
    TConsulta q(m_conexao, QStringLiteral("select CHAVE from MDFE_MASTER where SITUACAO = 'T' and FK_EMPRESA = :EMP and "
                                          "char_length(trim(coalesce(CHAVE, ''))) = 44"));
    q.Param("EMP").ComoInteiro(m_empresa);
    q.Abrir();
    TConferenciaMDFe c;
    for (; !q.Eof(); q.Proximo()) {
        // Trimmed because the select measures the trimmed key; padding left on it would never
        // match an entry of abertos.
        const QString chave = q.Campo(0).ComoTexto().trimmed();
        if (abertos.contains(chave)) continue;
        try {
            const TRespostaCTe r = Cliente(m_comp).ConsultarProtocolo(chave);
            // 132 gives "E"; 101, 151 and 155 give "C"; another code, such as 100, gives null, and
            // the manifest stays 'T' and counts as inconclusive.
            const char* situacao = r.cStat == 132 ? "E" : (r.cStat == 101 || r.cStat == 151 || r.cStat == 155) ? "C" : nullptr;
            if (!situacao) {
                LogInfo(kMDFe, QStringLiteral("fora da lista da Sefaz, sem mudanca"), QStringLiteral("%1 | cStat %2 | %3").arg(chave).arg(r.cStat).arg(r.xMotivo));
                ++c.Inconclusivos;
                continue;
            }
            EmTransacaoPropria(m_conexao, [&](TTransacao& tr) {
                // The test on 'T' is repeated here because the situation may have changed since
                // the select, while the authority was being consulted.
                TConsulta u(m_conexao, QStringLiteral("update MDFE_MASTER set SITUACAO = :SIT where CHAVE = :CH and SITUACAO = 'T'"), &tr);
                u.Param("SIT").ComoTexto(QString::fromLatin1(situacao));
                u.Param("CH").ComoTexto(chave);
                u.Executar();
            });
            LogAviso(kMDFe, QStringLiteral("situacao corrigida pela Sefaz"), QStringLiteral("%1 -> %2 (cStat %3)").arg(chave, QLatin1String(situacao)).arg(r.cStat));
            // Counted after the update's transaction, so an update that fails goes to the catch
            // and counts in NaoConsultados instead.
            ++(*situacao == 'E' ? c.Encerrados : c.Cancelados);
        } catch (const std::exception& e) {
            // One failed consultation is logged and counted, and the loop goes on to the next key.
            LogErro(kMDFe, QStringLiteral("consulta do MDF-e fora da lista"), chave + QStringLiteral(" | ") + MensagemDaExcecao(e));
            ++c.NaoConsultados;
        }
    }
    if (c.Total() > 0)
        Informar(QStringLiteral("Conferência com a Sefaz"),
                 QStringLiteral("MDF-e que o sistema tinha como transmitidos e a Sefaz não lista como abertos:\r\n\r\n%1 já estavam "
                                "ENCERRADOS e foram atualizados\r\n%2 estavam CANCELADOS e foram atualizados\r\n%3 sem resposta "
                                "conclusiva (ficaram como estavam)\r\n%4 não puderam ser consultados agora (tente de novo)")
                     .arg(c.Encerrados).arg(c.Cancelados).arg(c.Inconclusivos).arg(c.NaoConsultados));
    return c;
}

std::vector<TLinhaNaoEncerrado> TNaoEncerradosMDFe::Lista() const {
    // The coalesce matters: Pesquisar stores a null SITUACAO, and null <> 'E' would not be true in
    // SQL, which would hide every open row.
    TConsulta q(m_conexao, QStringLiteral("select CHAVE, PROTOCOLO from MDFE_ENCERRAR where FK_EMPRESA = :E and "
                                          "coalesce(SITUACAO, '') <> 'E' order by CHAVE"));
    q.Param("E").ComoInteiro(m_empresa);
    q.Abrir();
    std::vector<TLinhaNaoEncerrado> r;
    for (; !q.Eof(); q.Proximo())
        r.push_back({q.Campo(0).ComoTexto().trimmed(), q.Campo(1).EhNulo() ? QString() : q.Campo(1).ComoTexto().trimmed()});
    return r;
}

bool TNaoEncerradosMDFe::Encerrar(const QString& chave, const QString& protocolo) {
    TConsulta e(m_conexao, QStringLiteral("select CNPJ, ID_UF, ID_CIDADE from EMPRESA where CODIGO = :E"));
    e.Param("E").ComoInteiro(m_empresa);
    e.Abrir();
    if (e.Vazia()) throw Excecao(QStringLiteral("A empresa %1 não está cadastrada.").arg(m_empresa));
    const int cUF = CodigoUFEmpresa(m_conexao, m_empresa);
    const int cMun = e.Campo(2).EhNulo() ? 0 : e.Campo(2).ComoInteiro();
    // A refusal returns before the update, so the row stays in the list and the closing can be
    // tried again.
    if (!TDmMDFe(m_conexao, m_comp, m_usuario).EnviarEncerramento(chave, protocolo, e.Campo(0).ComoTexto(), cUF, cMun)) return false;
    EmTransacaoPropria(m_conexao, [&](TTransacao& tr) {
        TConsulta u(m_conexao, QStringLiteral("update MDFE_ENCERRAR set SITUACAO = 'E' where CHAVE = :C"), &tr);
        u.Param("C").ComoTexto(chave);
        u.Executar();
    });
    InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("MDFe encerrado com sucesso!"));
    return true;
}
