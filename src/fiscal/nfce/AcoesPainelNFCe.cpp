#include "fiscal/nfce/AcoesPainelNFCe.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "fiscal/nfce/DesfazerVendaCancelada.h"
#include "fiscal/nfce/EstoqueFiscalNFCe.h"
#include "fiscal/nfce/ItensDoXml.h"
#include "fiscal/nfe/DmNFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/XmlNFe.h"

namespace AcoesPainelNFCe {
namespace {
const QString kFiscal = QStringLiteral("Fiscal");

struct TNotaDoPainel {
    int codigo = 0, numero = 0, venda = 0;
    QString xml;
    Decimal fed, est, mun;
};
TNotaDoPainel LerNota(TDados& d, int nota) {
    TNotaDoPainel n;
    TTransacao tr(d.Conexao, TOpcoesTransacao::Leitura());
    tr.Iniciar();
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, NUMERO, FK_VENDA, XML, COALESCE(TRIB_FED, 0) + COALESCE(TRIB_IMP, 0), "
                                          "COALESCE(TRIB_EST, 0), COALESCE(TRIB_MUN, 0) FROM NFCE_MASTER WHERE CODIGO = :C"),
                &tr);
    q.Param("C").ComoInteiro(nota);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QStringLiteral("A NFC-e não foi encontrada (código %1).").arg(nota));
    n.codigo = q.Campo(0).ComoInteiro();
    n.numero = q.Campo(1).ComoInteiro();
    n.venda = q.Campo(2).ComoInteiro();
    n.xml = q.Campo(3).ComoTexto();
    n.fed = q.Campo(4).ComoDecimal();
    n.est = q.Campo(5).ComoDecimal();
    n.mun = q.Campo(6).ComoDecimal();
    tr.Commit();
    return n;
}

}  // namespace

QString DepoisDoCancelamento(TDados& d, int nota, const QString& documento) {
    const TNotaDoPainel n = LerNota(d, nota);
    QString falha;
    try {
        DesfazerVendaCancelada(d, n.venda, documento + QLatin1Char(' ') + QString::number(n.numero));
    } catch (const std::exception& e) {
        falha = MensagemDaExcecao(e);
    }
    if (DevolverAoEstoqueFiscal(d, nota))
        LogInfo(kFiscal, QStringLiteral("cancelamento: itens de volta ao estoque fiscal"), QStringLiteral("nota %1").arg(nota));
    return falha;
}

QString Cancelar(TDados& d, TdmNFe& dm, int nota, const QString& justificativa) {
    const TNotaDoPainel n = LerNota(d, nota);
    dm.CancelaNFe(n.xml, justificativa, n.codigo, QStringLiteral("NFCe"), QStringLiteral("C"));
    return DepoisDoCancelamento(d, nota);
}

QString ConferirFaixa(const TFaixa& f) {
    const QString serie = f.serie.trimmed();
    bool digitos = !serie.isEmpty() && serie.size() <= 3;
    for (QChar c : serie) digitos = digitos && c.isDigit();
    auto numero = [](int n) { return n >= 1 && n <= 999999999; };
    if (!digitos || !numero(f.inicial) || !numero(f.final))
        return QString::fromUtf8("Informe a série (até 3 dígitos) e os números inicial e final da faixa (de 1 a 999999999).");
    return {};
}

QList<int> NumerosEmContingencia(TDados& d, const TFaixa& f) {
    QList<int> r;
    TTransacao tr(d.Conexao, TOpcoesTransacao::Leitura());
    tr.Iniciar();
    TConsulta q(d.Conexao, QStringLiteral("SELECT NUMERO FROM NFCE_MASTER WHERE FKEMPRESA = :E AND SERIE = :S AND NUMERO "
                                          "BETWEEN :I AND :F AND SITUACAO = 'O' ORDER BY NUMERO"),
                &tr);
    q.Param("E").ComoInteiro(d.idEmpresa);
    q.Param("S").ComoTexto(f.serie.trimmed());
    q.Param("I").ComoInteiro(f.inicial);
    q.Param("F").ComoInteiro(f.final);
    q.Abrir();
    for (; !q.Eof(); q.Proximo()) r << q.Campo(0).ComoInteiro();
    tr.Commit();
    return r;
}

void MarcarFaixaInutilizada(TDados& d, const TFaixa& f) {
    if (f.final < f.inicial) return;
    TConexao& c = d.Conexao;
    const QString serie = f.serie.trimmed();
    int caixaGeral = 0;
    {
        TTransacao tr(c, TOpcoesTransacao::Leitura());
        tr.Iniciar();
        TConsulta q(c, QStringLiteral("SELECT COALESCE(ID_CAIXA_GERAL, 0) FROM EMPRESA WHERE CODIGO = :E"), &tr);
        q.Param("E").ComoInteiro(d.idEmpresa);
        q.Abrir();
        caixaGeral = q.Vazia() ? 0 : q.Campo(0).ComoInteiro();
        tr.Commit();
    }
    d.GravarAtomico(QStringLiteral("faixa de NFC-e inutilizada"), [&] {
        for (int numero = f.inicial; numero <= f.final; ++numero) {
            TConsulta q(c, QStringLiteral("SELECT CODIGO, SITUACAO FROM NFCE_MASTER WHERE FKEMPRESA = :E AND NUMERO = :N AND SERIE = :S"));
            q.Param("E").ComoInteiro(d.idEmpresa);
            q.Param("N").ComoInteiro(numero);
            q.Param("S").ComoTexto(serie);
            q.Abrir();
            if (!q.Vazia()) {
                for (; !q.Eof(); q.Proximo()) {
                    const QString sit = q.Campo(1).ComoTexto().trimmed();
                    if (sit != QLatin1String("G") && sit != QLatin1String("R") && !sit.isEmpty()) continue;
                    const int codigo = q.Campo(0).ComoInteiro();
                    TConsulta u(c, QStringLiteral("UPDATE NFCE_MASTER SET SITUACAO = 'I', XML = NULL WHERE CODIGO = :C"));
                    u.Param("C").ComoInteiro(codigo);
                    u.Executar();
                    TConsulta x(c, QStringLiteral("DELETE FROM NFCE_DETALHE WHERE FKVENDA = :C"));
                    x.Param("C").ComoInteiro(codigo);
                    x.Executar();
                }
                continue;
            }
            TConsulta i(c, QStringLiteral(
                               "INSERT INTO NFCE_MASTER (CODIGO, NUMERO, CHAVE, MODELO, SERIE, DATA_EMISSAO, DATA_SAIDA, ID_EMITENTE, "
                               "FKEMPRESA, ID_CLIENTE, FK_USUARIO, FK_CAIXA, FK_VENDEDOR, SUBTOTAL, TOTAL, SITUACAO) VALUES (:C, :N, "
                               "'INUTILIZADA', :M, :S, :D, :D2, :E, :E2, 0, :U, :CX, 1, 0, 0, 'I')"));
            i.Param("C").ComoInteiro(static_cast<int>(d.CodigoNFCe(QStringLiteral("NFCE_MASTER"))));
            i.Param("N").ComoInteiro(numero);
            i.Param("M").ComoTexto(f.modelo.trimmed());
            i.Param("S").ComoTexto(serie);
            i.Param("D").ComoData(Relogio::Agora().date());
            i.Param("D2").ComoData(Relogio::Agora().date());
            i.Param("E").ComoInteiro(d.idEmpresa);
            i.Param("E2").ComoInteiro(d.idEmpresa);
            i.Param("U").ComoInteiro(d.idUsuario);
            i.Param("CX").ComoInteiro(caixaGeral);
            i.Executar();
        }
    });
    LogInfo(kFiscal, QStringLiteral("faixa de NFC-e inutilizada"),
            QStringLiteral("serie %1 de %2 a %3").arg(serie).arg(f.inicial).arg(f.final));
}

bool Recuperar(TDados& d, TdmNFe& dm, int nota, bool moverEstoque) {
    const TNotaDoPainel n = LerNota(d, nota);
    if (!dm.RecuperaNFe(n.codigo, n.xml, n.fed, n.est, n.mun, QStringLiteral("NFCe"))) return false;
    if (moverEstoque && BaixarDoEstoqueFiscal(d, nota))
        LogInfo(kFiscal, QStringLiteral("recuperacao: itens sairam do estoque fiscal"), QStringLiteral("nota %1").arg(nota));
    return true;
}

void RegravarItensDoXML(TDados& d, int nota, const QString& xml) {
    if (xml.trimmed().isEmpty()) return;
    // Read first: an XML that cannot be read leaves the rows as they are.
    const TNFe nfe = LerXmlNFe(xml.toUtf8());
    const TIde& ide = nfe.infNFe.ide;
    const TICMSTot& t = nfe.infNFe.total.ICMSTot;
    TConexao& c = d.Conexao;
    d.GravarAtomico(QStringLiteral("itens da NFC-e pelo XML"), [&] {
        TConsulta x(c, QStringLiteral("DELETE FROM NFCE_DETALHE WHERE FKVENDA = :C"));
        x.Param("C").ComoInteiro(nota);
        x.Executar();
        TConsulta m(c, QStringLiteral("UPDATE NFCE_MASTER SET DATA_EMISSAO = :D, DATA_SAIDA = :D2, HORA_EMISSAO = :H, HORA_SAIDA = :H2, "
                                      "SERIE = :S, SUBTOTAL = :SUB, DESCONTO = :DESC, TOTAL = :T, BASEICMS = :BC, TOTALICMS = :ICMS, "
                                      "TOTALICMSPIS = :PIS, TOTALICMSCOFINS = :COF, XML = :X WHERE CODIGO = :C"));
        const QDateTime emissao = ide.dhEmi;
        m.Param("D").ComoData(emissao.date());
        m.Param("D2").ComoData(emissao.date());
        m.Param("H") = emissao.time();
        m.Param("H2") = emissao.time();
        m.Param("S").ComoTexto(ide.serie);
        m.Param("SUB").ComoDecimal(t.vProd);
        m.Param("DESC").ComoDecimal(t.vDesc);
        m.Param("T").ComoDecimal(t.vNF);
        m.Param("BC").ComoDecimal(t.vBC);
        m.Param("ICMS").ComoDecimal(t.vICMS);
        m.Param("PIS").ComoDecimal(t.vPIS);
        m.Param("COF").ComoDecimal(t.vCOFINS);
        m.Param("X").ComoTexto(xml);
        m.Param("C").ComoInteiro(nota);
        m.Executar();
        ItensDoXml::InserirItensNFCe(d, nota, nfe, [](const TProd& p) { return p.cProd.trimmed().toInt(); }, false);
    });
    LogInfo(kFiscal, QStringLiteral("itens da NFC-e regravados pelo XML"),
            QStringLiteral("nota %1 | %2 itens").arg(nota).arg(nfe.infNFe.det.size()));
}

int CorrigirNotasDivergentes(TDados& d, int empresa, const QDate& inicio, const QDate& fim) {
    QList<QPair<int, QString>> notas;
    {
        TTransacao tr(d.Conexao, TOpcoesTransacao::Leitura());
        tr.Iniciar();
        TConsulta q(d.Conexao,
                    QStringLiteral("SELECT M.CODIGO, M.XML FROM NFCE_MASTER M WHERE M.FKEMPRESA = :E AND M.DATA_EMISSAO BETWEEN "
                                   ":DI AND :DF AND M.SITUACAO <> 'I' AND (SELECT SUM(D.TOTAL + COALESCE(D.OUTROS, 0)) FROM "
                                   "NFCE_DETALHE D WHERE D.FKVENDA = M.CODIGO) <> COALESCE(M.TOTAL, 0)"),
                    &tr);
        q.Param("E").ComoInteiro(empresa);
        q.Param("DI").ComoData(inicio);
        q.Param("DF").ComoData(fim);
        q.Abrir();
        for (; !q.Eof(); q.Proximo()) notas.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto()});
        tr.Commit();
    }
    int corrigidas = 0;
    for (const auto& [codigo, xml] : notas) {
        if (xml.trimmed().isEmpty()) continue;
        RegravarItensDoXML(d, codigo, xml);
        ++corrigidas;
    }
    return corrigidas;
}
}  // namespace AcoesPainelNFCe
