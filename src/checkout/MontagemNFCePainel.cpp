/*
 * Rebuilds a stored consumer note as a signed document and refreshes its item rows from the
 * product register. MontarNFCe goes through Preencher, which reads the note's row, refuses blocked
 * payments, has TEmissaoNFCeVenda fill the document and then puts back the emission and
 * contingency moments. A moment the row lacks is written on the first build, so the note's row is
 * the memory that makes later builds repeat the same times. AtualizarItensPeloCadastro works only
 * on the stored rows and totals, and builds no document.
 */
#include "checkout/MontagemNFCePainel.h"

#include "checkout/LeituraNFCeVenda.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "fiscal/nfe/CertificadoLocal.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/HoraLegal.h"
#include "platform/fiscal/ProcNFe.h"
#include "platform/fiscal/XmlNFe.h"
#include "pos/ConsultasPDV.h"
#include "pos/RegrasPagamento.h"

using namespace LeituraNFCeVenda;

namespace {
// Used when the note's X_JUST is blank. It is longer than the 15-character minimum Preencher
// checks, so it goes out without the suffix.
const QString kJustificativaPadrao =
    QStringLiteral("EMISSAO EM CONTINGENCIA OFFLINE POR INDISPONIBILIDADE DOS SERVICOS DA SEFAZ");

// What the note's row says about how it was first issued. An invalid date means the column was
// null, and emissaoAssinada is filled only when emissao is invalid and the note is flagged as
// contingency.
struct TNotaDoPainel {
    int venda = 0, empresa = 0;
    QDateTime emissao, contingencia;   // the wall time of the issuer's zone, as stored
    bool assinadaOffline = false;
    QString justificativa;
    QDateTime emissaoAssinada;   // of the note signed off-line, when no emission was kept
};

// The till signs a contingency note without keeping its emission apart: the
// signed XML is what was printed, and its dhEmi is the note's.
QDateTime EmissaoAssinada(const QString& xml) {
    // XML without a signature was not issued, so its time binds nothing. The invalid date returned
    // makes Preencher keep the time of the new filling.
    if (!xml.contains(QLatin1String("<Signature"))) return {};
    try {
        return LerXmlNFe(ProcNFe::Nota(xml.toUtf8())).infNFe.ide.dhEmi;
    } catch (const std::exception&) {
        // XML that can't be read counts as having no signed time, so it does not stop the rebuild.
        return {};
    }
}

// Reads the row and then checks that its sale still exists. A missing note and a missing sale end
// in the same exception, whose ID is the note's code.
TNotaDoPainel LerNotaDoPainel(TConexao& c, int nota) {
    TNotaDoPainel n;
    bool achou = false;
    LerUm(c, QStringLiteral("SELECT FK_VENDA, FKEMPRESA, DH_EMISSAO_ORIGINAL, COALESCE(FLAG_CONTINGENCIA, 'N'), DH_CONTINGENCIA, "
                            "X_JUST, XML FROM NFCE_MASTER WHERE CODIGO = :C"),
          [&](TConsulta& q) { q.Param("C").ComoInteiro(nota); },
          [&](TConsulta& q) {
              if (q.Vazia()) return;
              achou = true;
              n.venda = q.Campo(0).ComoInteiro();
              n.empresa = q.Campo(1).ComoInteiro();
              if (!q.Campo(2).EhNulo()) n.emissao = q.Campo(2).ComoDataHora();
              n.assinadaOffline = q.Campo(3).ComoTexto().trimmed() == QLatin1String("S");
              if (!q.Campo(4).EhNulo()) n.contingencia = q.Campo(4).ComoDataHora();
              n.justificativa = q.Campo(5).ComoTexto().trimmed();
              // The XML is parsed only when no emission time was kept and the note is flagged
              // off-line; otherwise the stored column decides.
              if (!n.emissao.isValid() && n.assinadaOffline) n.emissaoAssinada = EmissaoAssinada(q.Campo(6).ComoTexto());
          });
    bool venda = false;
    if (achou && n.venda > 0)
        LerUm(c, QStringLiteral("SELECT COUNT(*) FROM VENDAS_MASTER WHERE CODIGO = :V"),
              [&](TConsulta& q) { q.Param("V").ComoInteiro(n.venda); },
              [&](TConsulta& q) { venda = q.Campo(0).ComoInteiro() > 0; });
    if (!venda) throw Excecao(QString::fromUtf8("Venda não encontrada para gerar NFCe. ID: ") + QString::number(nota));
    return n;
}

// A stored wall time read again in the issuer's zone, to the second.
QDateTime NoFuso(const QDateTime& guardada, const QTimeZone& fuso) {
    // The clock fields are copied, not converted: a stored 14:30:05.250 becomes 14:30:05 in the
    // given zone.
    const QTime t = guardada.time();
    return QDateTime(guardada.date(), QTime(t.hour(), t.minute(), t.second()), fuso);
}
// The way back from NoFuso: 14:30:05 at -04:00 is stored as plain 14:30:05, so reading it again in
// the same zone gives the same moment.
QDateTime ParedeDe(const QDateTime& dh) {
    const QTime t = dh.time();
    return QDateTime(dh.date(), QTime(t.hour(), t.minute(), t.second()));
}

// Writes a moment once: a later rebuild finds it and keeps it.
void GuardarUmaVez(TConexao& c, int nota, const QString& sets, const QString& condicao, const QDateTime& momento) {
    // The condition in the WHERE is what makes the first write win; when it no longer holds, the
    // update touches no row. Both fragments become SQL text, and the one with the assignments must
    // use :M for the moment.
    Executar(c, QStringLiteral("UPDATE NFCE_MASTER SET %1 WHERE CODIGO = :C AND %2").arg(sets, condicao), [&](TConsulta& q) {
        q.Param("M").ComoDataHora(ParedeDe(momento));
        q.Param("C").ComoInteiro(nota);
    });
}

Decimal D2(const Decimal& v) { return v.Arredondado(2); }
// Percentage of a value, divided to six places before the rounding to cents: 49.90 at 18 gives
// 8.982, then 8.98.
Decimal Pct(const Decimal& base, const Decimal& aliquota) {
    return D2((base * aliquota).Dividido(Decimal::DeInteiro(100), 6));
}
}  // namespace

TMontagemNFCePainel::TMontagemNFCePainel(TFabricaAmbiente ambiente) : m_ambiente(std::move(ambiente)) {}

TAmbienteNFCe TMontagemNFCePainel::Ambiente(TDados& dados) {
    // A factory given to the constructor replaces the whole set-up; nothing below runs then.
    if (m_ambiente) return m_ambiente(dados);
    TAmbienteNFCe amb;
    amb.config = ConfiguracaoNFe::ConfiguraNFe(dados.Conexao, dados.idEmpresa, QStringLiteral("NFCe"), {});
    // The certificate is opened from the configuration just read, so this must follow the line
    // above.
    amb.certificado = ConfiguracaoNFe::AbrirCertificado(amb.config, CertificadoLocal::PastaPadrao());
    amb.computador = NomeDoTerminal(dados);
    amb.pastaEsquemas = EsquemaFiscal::PastaEmUso(amb.config.PathSchemas);
    return amb;
}

// Besides returning the document, the first build of a note writes its moments to the row. It
// throws when the sale is missing or its payments are refused, before writing anything itself.
TNFe TMontagemNFCePainel::Preencher(TDados& dados, int nota, bool online) {
    TConexao& c = dados.Conexao;
    const TNotaDoPainel n = LerNotaDoPainel(c, nota);
    const QString bloqueio = ValidarPagamentosDaNota(c, n.venda);
    if (!bloqueio.isEmpty()) throw Excecao(bloqueio);
    // The stored flag wins over the caller: a note marked 'S' is built off-line even when online
    // is true.
    const bool offline = !online || n.assinadaOffline;
    TEmissaoNFCeVenda emissao(dados, Ambiente(dados));
    TNFe nfe = emissao.PreencherNFCe(n.venda, nota, offline);
    TIde& ide = nfe.infNFe.ide;
    const TEmpresa emp = LerEmpresa(c, n.empresa);
    const QTimeZone fuso = HoraLegal::Fuso(emp.uf, emp.idCidade);
    // The first emission time stays the note's: the access key depends on it.
    if (n.emissao.isValid()) ide.dhEmi = NoFuso(n.emissao, fuso);
    else {
        // The signed time may carry another offset, so it is first converted to the issuer's zone:
        // 10:00 at -03:00 becomes 09:00 at -04:00, the same instant. Without a signed time, dhEmi
        // stays as PreencherNFCe set it.
        if (n.emissaoAssinada.isValid()) ide.dhEmi = NoFuso(n.emissaoAssinada.toTimeZone(fuso), fuso);
        dados.GravarAtomico(QStringLiteral("hora de emissao da NFC-e"), [&] {
            GuardarUmaVez(c, nota, QStringLiteral("DH_EMISSAO_ORIGINAL = :M"), QStringLiteral("DH_EMISSAO_ORIGINAL IS NULL"),
                          ide.dhEmi);
        });
    }
    // An on-line note must carry no contingency time or reason, so both are emptied whatever the
    // filling left there.
    if (!offline) {
        ide.dhCont = QDateTime();
        ide.xJust.clear();
        return nfe;
    }
    // A note once signed off-line is always built off-line, with its first
    // contingency time and reason.
    ide.tpEmis = QStringLiteral("9");
    if (n.contingencia.isValid()) {
        ide.dhCont = NoFuso(n.contingencia, fuso);
    } else {
        // A first contingency starts at the emission time. The flag is saved with it, so a later
        // call that asks for on-line still comes down this path.
        ide.dhCont = ide.dhEmi;
        dados.GravarAtomico(QStringLiteral("contingencia da NFC-e"), [&] {
            GuardarUmaVez(c, nota, QStringLiteral("FLAG_CONTINGENCIA = 'S', DH_CONTINGENCIA = :M"),
                          QStringLiteral("COALESCE(FLAG_CONTINGENCIA, 'N') <> 'S'"), ide.dhCont);
        });
    }
    // The layout takes 15 to 256 characters here. A long text is cut, and a short one is extended:
    // "SEM REDE" has 8 and ends with 31.
    QString just = n.justificativa.isEmpty() ? kJustificativaPadrao : n.justificativa.left(256);
    if (just.size() < 15) just += QStringLiteral(" (CONTINGENCIA OFFLINE)");
    ide.xJust = just;
    return nfe;
}

QString TMontagemNFCePainel::MontarNFCe(TDados& dados, int nota, bool online) {
    TNFe nfe = Preencher(dados, nota, online);
    return TEmissaoNFCeVenda(dados, Ambiente(dados)).Assinar(nfe);
}

void TMontagemNFCePainel::AtualizarItensPeloCadastro(TDados& dados, int nota) {
    TConexao& c = dados.Conexao;
    dados.GravarAtomico(QStringLiteral("itens da NFC-e pelo cadastro"), [&] {
        // FKVENDA holds the note's code in this table, not the sale's. The LEFT JOIN keeps lines
        // whose product is gone, so that the loop meets them and refuses. A null TOTAL falls back
        // to the item value less its discount.
        TConsulta itens(c, QStringLiteral("SELECT D.CODIGO, D.ID_PRODUTO, COALESCE(D.TOTAL, D.VALOR_ITEM - COALESCE(D.VDESCONTO, 0)), "
                                          "D.UNIDADE, COALESCE(P.DESCRICAO, D.DESCRICAO) FROM NFCE_DETALHE D LEFT JOIN PRODUTO P ON "
                                          "P.CODIGO = D.ID_PRODUTO WHERE D.FKVENDA = :N ORDER BY D.ITEM, D.CODIGO"));
        itens.Param("N").ComoInteiro(nota);
        itens.Abrir();
        // Items are renumbered without gaps in their present order: 1, 3, 4 become 1, 2, 3.
        int contador = 1;
        for (; !itens.Eof(); itens.Proximo(), ++contador) {
            const int produto = itens.Campo(1).ComoInteiro();
            const Decimal total = Dec(itens.Campo(2));
            TConsulta p(c, QStringLiteral("SELECT CODBARRA, NCM, CFOP, CSTICMS, CSTS, CSOSN, CEST, TIPO, UNIDADE, ALIQ_ICM, ALIQ_COF, "
                                          "ALIQ_PIS FROM PRODUTO WHERE CODIGO = :P"));
            p.Param("P").ComoInteiro(produto);
            p.Abrir();
            // One missing product, or one NCM without rates below, stops the refresh of the whole
            // note, not just of its item.
            if (p.Vazia()) throw Excecao(QStringLiteral("Produto codigo %1 nao esta mais cadastrado.").arg(produto));
            const QString ncm = p.Campo(1).ComoTexto().trimmed();
            TConsulta ibpt(c, QStringLiteral("SELECT FIRST 1 NACIONALFEDERAL, IMPORTADOSFEDERAL, ESTADUAL, MUNICIPAL FROM IBPT WHERE CODIGO = :N"));
            ibpt.Param("N").ComoTexto(ncm);
            ibpt.Abrir();
            if (ibpt.Vazia())
                throw Excecao(QString::fromUtf8("NCM do produto \"%1\" - \"%2\" Não foi encontrado!")
                                  .arg(produto)
                                  .arg(itens.Campo(4).ComoTexto().trimmed()));
            const Decimal icm = Dec(p.Campo(9)), cof = Dec(p.Campo(10)), pis = Dec(p.Campo(11));
            // Approximate tax of the line from one IBPT column, whose rate is read as text: a
            // total of 200.00 at 13.45 gives 26.90.
            auto taxa = [&](int i) { return Pct(total, TextoParaDecimal(ibpt.Campo(i).ComoTexto())); };
            const QString origem = OrigemDoCST(p.Campo(3).ComoTexto());
            // These origins take the imported federal rate, any other takes the national one. Just
            // one of TRIB_IMP and TRIB_FED is filled, so the federal share is not counted twice.
            const bool importado = origem == "1" || origem == "2" || origem == "6" || origem == "7";
            const QString unidade = itens.Campo(3).ComoTexto().trimmed();
            TConsulta u(c, QStringLiteral(
                               "UPDATE NFCE_DETALHE SET ITEM = :I, COD_BARRA = :CB, NCM = :NCM, CFOP = :CFOP, CST = :CST, CST_PIS = :CP, "
                               "CST_COFINS = :CC, CSOSN = :CSOSN, CEST = :CEST, TIPO = :T, UNIDADE = :U, ALIQ_ICMS = :AI, BASE_ICMS = :BI, "
                               "VALOR_ICMS = :VI, ALIQ_COFINS_ICMS = :AC, BASE_COFINS_ICMS = :BC, VALOR_COFINS_ICMS = :VC, "
                               "ALIQ_PIS_ICMS = :AP, BASE_PIS_ICMS = :BP, VALOR_PIS_ICMS = :VP, BASE_ISS = 0, ALIQ_ISS = 0, VALOR_ISS = 0, "
                               "TRIB_MUN = :TM, TRIB_EST = :TE, TRIB_IMP = :TI, TRIB_FED = :TF WHERE CODIGO = :C"));
            u.Param("I").ComoInteiro(contador);
            u.Param("CB").ComoTexto(p.Campo(0).ComoTexto().left(14));
            u.Param("NCM").ComoTexto(ncm.left(10));
            u.Param("CFOP").ComoTexto(p.Campo(2).ComoTexto().left(4));
            u.Param("CST").ComoTexto(p.Campo(3).ComoTexto().left(3));
            u.Param("CP").ComoTexto(p.Campo(4).ComoTexto().left(2));
            // PIS and COFINS share the product's single CSTS code.
            u.Param("CC").ComoTexto(p.Campo(4).ComoTexto().left(2));
            u.Param("CSOSN").ComoTexto(p.Campo(5).ComoTexto().left(4));
            u.Param("CEST").ComoTexto(p.Campo(6).ComoTexto().left(8));
            u.Param("T").ComoTexto(p.Campo(7).ComoTexto().left(1));
            // The unit already on the note's line is kept; the product's serves only when that is
            // blank.
            u.Param("U").ComoTexto(unidade.isEmpty() ? p.Campo(8).ComoTexto().left(3) : unidade);
            const Decimal zero;
            u.Param("AI").ComoDecimal(icm);
            // A zero rate leaves a zero base too, here and for COFINS and PIS below.
            u.Param("BI").ComoDecimal(icm > zero ? D2(total) : zero);
            u.Param("VI").ComoDecimal(Pct(total, icm));
            u.Param("AC").ComoDecimal(cof);
            u.Param("BC").ComoDecimal(cof > zero ? D2(total) : zero);
            u.Param("VC").ComoDecimal(Pct(total, cof));
            u.Param("AP").ComoDecimal(pis);
            u.Param("BP").ComoDecimal(pis > zero ? D2(total) : zero);
            u.Param("VP").ComoDecimal(Pct(total, pis));
            u.Param("TM").ComoDecimal(taxa(3));
            u.Param("TE").ComoDecimal(taxa(2));
            u.Param("TI").ComoDecimal(importado ? taxa(1) : zero);
            u.Param("TF").ComoDecimal(importado ? zero : taxa(0));
            u.Param("C").ComoInteiro(itens.Campo(0).ComoInteiro());
            u.Executar();
        }
        // The totals come after the loop because they must add up the rows as just rewritten,
        // within the same write.
        TEmissaoNFCeVenda::SomarTotaisDaNota(c, nota);
    });
    LogInfo(QStringLiteral("Fiscal"), QStringLiteral("itens da NFC-e atualizados pelo cadastro"), QStringLiteral("nota %1").arg(nota));
}

void InstalarMontadorNFCePainel() { DefinirMontadorNFCePainel(std::make_shared<TMontagemNFCePainel>()); }
