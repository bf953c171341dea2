#include "fiscal/nfe/EspelhoNFe.h"

#include "platform/base/PastaDoPrograma.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "fiscal/nfe/MontagemXMLNFe.h"
#include "fiscal/rules/ContingenciaNFe.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/Danfe.h"
#include "platform/fiscal/XmlNFe.h"

#include <QDir>

namespace EspelhoNFe {

QString Gerar(TDados& d, int nota, const QString& pastaPdf, bool simplificado) {
    TConsulta q(d.Conexao, QStringLiteral("select NUMERO, SITUACAO, CHAVE, XML, TRIB_FED, TRIB_EST, TRIB_MUN from NFE_MASTER "
                                          "where CODIGO = :C"));
    q.Param("C").ComoInteiro(nota);
    q.Abrir();
    if (q.Vazia()) return {};
    const int numero = q.Campo(0).ComoInteiro();
    const QString situacao = q.Campo(1).ComoTexto().trimmed();
    const QString chave = q.Campo(2).ComoTexto().trimmed();
    TDadosImpressao dados;
    dados.tribFederal = q.Campo(4).ComoDecimal();
    dados.tribEstadual = q.Campo(5).ComoDecimal();
    dados.tribMunicipal = q.Campo(6).ComoDecimal();
    TNFe nfe;
    if (situacao == QLatin1String("2") || situacao == QLatin1String("7")) {
        const QString xml = q.Campo(3).ComoTexto();
        if (xml.trimmed().isEmpty()) {
            Avisar(QStringLiteral("Sem XML"), QStringLiteral("Esta NF-e não tem o XML gravado para mostrar o espelho."));
            return {};
        }
        LogPasso(QStringLiteral("NFe"), QStringLiteral("espelho da nota emitida"),
                 QStringLiteral("NF-e %1 situacao %2").arg(numero).arg(situacao));
        nfe = LerXmlNFe(xml.toUtf8());
        dados.nProt = xml.section(QStringLiteral("<nProt>"), 1, 1).section(QStringLiteral("</nProt>"), 0, 0);
        TEstadoContingenciaNFe estado;
        TContingenciaNFe::LerEstadoNFe(d.Conexao, nota, estado);
        if (situacao == QLatin1String("7")) TContingenciaNFe::AjustarDANFEContingencia(dados, chave, situacao, 1, 1, estado);
    } else {
        nfe = TMontagemXMLNFe(d).MontarXMLNFe(nota, QString::number(numero));
        if (nfe.infNFe.ide.cNF.isEmpty()) nfe.infNFe.ide.cNF = ChaveAcesso::CodigoNumerico(numero);
        ChaveAcesso::Preencher(nfe);
        if (chave.isEmpty()) {
            EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
                TConsulta u(d.Conexao, QStringLiteral("update NFE_MASTER set CHAVE = :K, XML = :X where CODIGO = :C"), &tr);
                u.Param("K").ComoTexto(nfe.infNFe.Id.mid(3));
                u.Param("X").ComoTexto(QString::fromUtf8(XmlNFe(nfe)));
                u.Param("C").ComoInteiro(nota);
                u.Executar();
            });
        }
    }
    QDir().mkpath(pastaPdf);
    const QString pdf = QDir(pastaPdf).filePath(nfe.infNFe.Id.mid(3) +
                                                (simplificado ? QStringLiteral("-espelho-simplificado.pdf") : QStringLiteral("-espelho.pdf")));
    simplificado ? Danfe::PdfDanfeSimplificado(nfe, dados, pdf) : Danfe::PdfDanfe(nfe, dados, pdf);
    return pdf;
}
}  // namespace EspelhoNFe

QString EspelhoNFe::PastaDoEspelho(TDados& d, int empresa) {
    TConsulta p(d.Conexao, QStringLiteral("select PATHPDF from VENDAS_PARAMETROS where EMPRESA = :E"));
    p.Param("E").ComoInteiro(empresa);
    p.Abrir();
    if (p.Vazia()) return {};
    const QString pasta = p.Campo(0).EhNulo() ? QString() : p.Campo(0).ComoTexto().trimmed();
    return pasta.isEmpty() ? PastaDoPrograma::Arquivo(QStringLiteral("PDF")) : pasta;
}

TEmailDaNFe EmailDaNFe(TDados& d, int nota) {
    TConsulta q(d.Conexao, QStringLiteral("select N.NUMERO, N.XML, E.EMAIL, E.FANTASIA, P.EMAIL1, P.RAZAO, P.CNPJ, N.FKEMPRESA "
                                          "from NFE_MASTER N join EMPRESA E on E.CODIGO = N.FKEMPRESA "
                                          "left join PESSOA P on P.CODIGO = N.ID_CLIENTE where N.CODIGO = :C"));
    q.Param("C").ComoInteiro(nota);
    q.Abrir();
    TEmailDaNFe r;
    if (q.Vazia()) return r;
    auto t = [&](int i) { return q.Campo(i).EhNulo() ? QString() : q.Campo(i).ComoTexto().trimmed(); };
    r.existe = true;
    r.numero = t(0);
    r.xml = q.Campo(1).EhNulo() ? QString() : q.Campo(1).ComoTexto();
    r.emailEmpresa = t(2);
    r.fantasia = t(3);
    r.emailCliente = t(4);
    r.razao = t(5);
    r.cnpj = t(6);
    r.empresa = q.Campo(7).ComoInteiro();
    return r;
}
