#include "fiscal/transport/ImportacaoNFeCTe.h"

#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/XmlNFe.h"

#include <QFile>
#include <QFileInfo>

namespace {
QString Formatado(const QString& d) {
    if (d.size() == 11) return d.left(3) + '.' + d.mid(3, 3) + '.' + d.mid(6, 3) + '-' + d.right(2);
    if (d.size() == 14) return d.left(2) + '.' + d.mid(2, 3) + '.' + d.mid(5, 3) + '/' + d.mid(8, 4) + '-' + d.right(2);
    return {};
}
}  // namespace

TImportacaoNFe ImportarNFePorXml(TConexao& c, int codigoCTe, int empresa, int usuario, const QString& caminho) {
    LogPasso(QStringLiteral("CTe"), QStringLiteral("importar NF-e no CT-e pelo XML"), caminho);
    if (!QFileInfo(caminho).isFile()) throw Excecao(QStringLiteral("Arquivo Inválido!"));
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) throw Excecao(QStringLiteral("Arquivo Inválido!"));
    const TNFe nota = LerXmlNFe(f.readAll());
    const TInfNFe& inf = nota.infNFe;
    if (!inf.dest) throw Excecao(QStringLiteral("A NF-e do arquivo não tem destinatário."));
    const TDest& dest = *inf.dest;
    const QString bruto = dest.CNPJ.isEmpty() ? dest.CPF : dest.CNPJ;
    const QString documento = Formatado(bruto);
    const TEndereco ender = dest.enderDest.value_or(TEndereco{});
    Decimal peso(0, 3);
    for (const TVol& v : inf.transp.vol)
        if (v.pesoB) peso += *v.pesoB;
    const Decimal vNF = inf.total.ICMSTot.vNF;
    TImportacaoNFe r;
    r.numero = inf.ide.nNF.toInt();
    r.semPeso = peso.EhZero();
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        TConsulta busca(c, QStringLiteral("SELECT FIRST 1 CODIGO FROM CTE_DESTINATARIO WHERE CNPJ = :D ORDER BY CODIGO"), &tr);
        busca.Param("D").ComoTexto(documento);
        busca.Abrir();
        if (!busca.Vazia() && !documento.isEmpty()) {
            r.destinatario = busca.Campo(0).ComoInteiro();
        } else {
            TConsulta i(c, QStringLiteral("INSERT INTO CTE_DESTINATARIO (CODIGO, NOME, CNPJ, PESSOA, IE, ENDERECO, NUMERO, BAIRRO, ID_CIDADE, "
                                          "CIDADE, CEP, UF, FK_EMPRESA, FK_USUARIO, ATIVO) VALUES (GEN_ID(GEN_CTE_DESTINATARIO_ID, 1), "
                                          ":N, :D, :P, :IE, :EN, :NU, :BA, :IDC, :CI, :CEP, :UF, :E, :U, 1) RETURNING CODIGO"), &tr);
            i.Param("N").ComoTexto(dest.xNome.left(50));
            i.Param("D").ComoTexto(documento);
            i.Param("P").ComoTexto(bruto.size() == 11 ? QStringLiteral("FÍSICA") : QStringLiteral("JURÍDICA"));
            i.Param("IE").ComoTexto(dest.IE.left(20));
            i.Param("EN").ComoTexto(ender.xLgr.left(50));
            i.Param("NU").ComoTexto(ender.nro.left(10));
            i.Param("BA").ComoTexto(ender.xBairro.left(35));
            i.Param("IDC").ComoInteiro(ender.cMun.toInt());
            i.Param("CI").ComoTexto(ender.xMun.left(35));
            i.Param("CEP").ComoTexto(ender.CEP.left(8));
            i.Param("UF").ComoTexto(ender.UF.left(2));
            i.Param("E").ComoInteiro(empresa);
            i.Param("U").ComoInteiro(usuario);
            i.Executar();
            r.destinatario = i.Campo(0).ComoInteiro();
        }
        TConsulta h(c, QStringLiteral("UPDATE CTE_MASTER m SET FK_REMETENTE = 0, FKTRANSPORTADOR = 0, FK_DESTINATARIO = :DEST, "
                                      "UFINI = (SELECT UF FROM EMPRESA WHERE CODIGO = m.FKEMPRESA), UFFIM = :UF, "
                                      "CODMUNINI = (SELECT ID_CIDADE FROM EMPRESA WHERE CODIGO = m.FKEMPRESA), CODMUNFIM = :CMUN, "
                                      "MUNICIPIOINI = (SELECT CIDADE FROM EMPRESA WHERE CODIGO = m.FKEMPRESA), MINICIPIOFIM = :XMUN, "
                                      "RECEBIDO = 0, VALOR_SERVICO = 0, METRAGEM = '1' WHERE CODIGO = :C AND SITUACAO = 'A'"), &tr);
        h.Param("DEST").ComoInteiro(r.destinatario);
        h.Param("UF").ComoTexto(ender.UF.left(2));
        h.Param("CMUN").ComoInteiro(ender.cMun.toInt());
        h.Param("XMUN").ComoTexto(ender.xMun.left(40));
        h.Param("C").ComoInteiro(codigoCTe);
        h.Executar();
        if (h.RegistrosAfetados() != 1) throw Excecao(QStringLiteral("Só um CT-e ABERTO recebe NF-e importada."));
        TConsulta it(c, QStringLiteral("INSERT INTO CTE_DETALHE (CODIGO, FK_CTE_MASTER, CHAVE, NUMERO, FK_DESTINATARIO, DESCRICAO, QTD, "
                                       "UNIDADE, PRECO, TOTAL) VALUES (GEN_ID(GEN_CTE_DETALHE_ID, 1), :C, :K, :N, :D, :DESC, :Q, 'KG', "
                                       ":V, :V)"), &tr);
        it.Param("C").ComoInteiro(codigoCTe);
        it.Param("K").ComoTexto(inf.Id.mid(3, 44));
        it.Param("N").ComoInteiro(r.numero);
        it.Param("D").ComoInteiro(r.destinatario);
        it.Param("DESC").ComoTexto(inf.det.empty() ? QString() : inf.det.back().prod.xProd.left(100));
        it.Param("Q").ComoDecimal(peso);
        it.Param("V").ComoDecimal(vNF);
        it.Executar();
        // The totals over every item: two notes carry the sum of both.
        TConsulta t(c, QStringLiteral("UPDATE CTE_MASTER SET VALOR_CARGA = (SELECT COALESCE(SUM(TOTAL), 0) FROM CTE_DETALHE WHERE "
                                      "FK_CTE_MASTER = :C), QTD = (SELECT COALESCE(SUM(QTD), 0) FROM CTE_DETALHE WHERE FK_CTE_MASTER = :C), "
                                      "METRAGEM = '1' WHERE CODIGO = :C"), &tr);
        t.Param("C").ComoInteiro(codigoCTe);
        t.Executar();
    });
    LogInfo(QStringLiteral("CTe"), QStringLiteral("NF-e importada no CT-e pelo XML"),
            QStringLiteral("NF-e %1 no CT-e %2, destinatario %3, peso bruto %4").arg(r.numero).arg(codigoCTe).arg(r.destinatario).arg(peso.ParaTexto()));
    if (r.semPeso)
        LogAviso(QStringLiteral("CTe"), QStringLiteral("NF-e sem peso bruto: a carga do CT-e ficou sem o peso dela"),
                 QStringLiteral("NF-e %1 pelo XML, %2 volume(s) sem pesoB").arg(r.numero).arg(inf.transp.vol.size()));
    return r;
}
