#include "fiscal/nfe/EspelhoNFe.h"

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

QString Gerar(TDados& d, int nota, const QString& pastaPdf) {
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
    const QString pdf = QDir(pastaPdf).filePath(nfe.infNFe.Id.mid(3) + QStringLiteral("-espelho.pdf"));
    Danfe::PdfDanfe(nfe, dados, pdf);
    return pdf;
}
}  // namespace EspelhoNFe
