#include "fiscal/files/efd/ArquivoEfd.h"

#include "core/data/Dados.h"
#include "platform/fiscal/ErroArquivoFiscal.h"
#include "platform/fiscal/sped/ConferenciaEfd.h"

#include <QFile>

namespace ArquivoEfd {
TLinha UmaLinha(TDados& d, const QString& sql, int codigo)
{
    TConsulta q(d.Conexao, sql);
    q.Param(QStringLiteral("C")).ComoInteiro(codigo);
    q.Abrir();
    TLinha l;
    if (!q.Vazia())
        for (const QString& nome : q.NomesDosCampos())
            l.v.insert(nome.toUpper(), q.Campo(nome).Valor());
    return l;
}

QString OrdemDosDocumentos(const QString& c)
{
    return QStringLiteral("COALESCE(%1.IND_OPER, ''), COALESCE(%1.NUM_DOC, 0), %1.CODIGO").arg(c);
}

QString DentroDaPagina(const QString& c)
{
    return QStringLiteral(
        "(COALESCE(%1.IND_OPER, '') > :PO1 OR (COALESCE(%1.IND_OPER, '') = :PO1 AND "
        "(COALESCE(%1.NUM_DOC, 0) > :PN1 OR (COALESCE(%1.NUM_DOC, 0) = :PN1 AND %1.CODIGO > :PC1)))) AND "
        "(COALESCE(%1.IND_OPER, '') < :PO2 OR (COALESCE(%1.IND_OPER, '') = :PO2 AND "
        "(COALESCE(%1.NUM_DOC, 0) < :PN2 OR (COALESCE(%1.NUM_DOC, 0) = :PN2 AND %1.CODIGO <= :PC2))))").arg(c);
}

void ParametrosDaPagina(TConsulta& q, const TPaginaDeDocumentos& p)
{
    q.Param("PO1").ComoTexto(p.OperDepois);
    q.Param("PN1").ComoInteiro(p.NumDepois);
    q.Param("PC1").ComoInteiro(p.CodigoDepois);
    q.Param("PO2").ComoTexto(p.OperAte);
    q.Param("PN2").ComoInteiro(p.NumAte);
    q.Param("PC2").ComoInteiro(p.CodigoAte);
}

void CadaDocumento(TDados& d, int sped, const std::function<void(const TConsulta&)>& fazer)
{
    CadaDocumento(d, sped, {}, fazer);
}

void CadaDocumento(TDados& d, int sped, const std::function<void(const TPaginaDeDocumentos&)>& antesDaPagina,
                   const std::function<void(const TConsulta&)>& fazer)
{
    TPaginaDeDocumentos pagina;
    for (;;) {
        TConsulta q(d.Conexao, QStringLiteral(
            "SELECT FIRST 500 CODIGO, IND_OPER, IND_EMIT, FK_PARTICIPANTES, COD_MOD, COD_SIT, SER, NUM_DOC, CHV_NFE, "
            "DT_DOC, DT_E_S, VL_DOC, VL_DESC, VL_ABAT_NT, VL_MERC, IND_FRT, VL_SEGURO, VL_FRETE, VL_OUT_DA, VL_BC_ICMS, "
            "VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_IPI, VL_PIS, VL_COFINS, VL_PIS_ST, VL_COFINS_ST "
            "FROM SPED_C100 WHERE FK_SPED = :S AND (COALESCE(IND_OPER, '') > :O OR (COALESCE(IND_OPER, '') = :O AND "
            "(COALESCE(NUM_DOC, 0) > :N OR (COALESCE(NUM_DOC, 0) = :N AND CODIGO > :C)))) "
            "ORDER BY COALESCE(IND_OPER, ''), COALESCE(NUM_DOC, 0), CODIGO"));
        q.Param("S").ComoInteiro(sped);
        q.Param("O").ComoTexto(pagina.OperDepois);
        q.Param("N").ComoInteiro(pagina.NumDepois);
        q.Param("C").ComoInteiro(pagina.CodigoDepois);
        q.Abrir();
        if (q.Vazia())
            return;
        q.IrPara(q.Linhas() - 1);
        pagina.OperAte = q.Campo(1).ComoTexto();
        pagina.NumAte = q.Campo(7).ComoInt64();
        pagina.CodigoAte = q.Campo(0).ComoInt64();
        q.Primeiro();
        if (antesDaPagina)
            antesDaPagina(pagina);
        for (; !q.Eof(); q.Proximo())
            fazer(q);
        pagina.OperDepois = pagina.OperAte;
        pagina.NumDepois = pagina.NumAte;
        pagina.CodigoDepois = pagina.CodigoAte;
    }
}

QPair<int, int> LinhasDoDocumento(TConsulta& q, qint64 doc, int& proxima)
{
    const int primeira = proxima;
    for (q.IrPara(proxima); !q.Eof() && q.Campo(0).ComoInt64() == doc; q.Proximo())
        ++proxima;
    return qMakePair(primeira, proxima);
}

QString SerieDoDocumento(const QString& serie, const QString& chave)
{
    if (chave.size() == 44 && !serie.isEmpty() && chave.mid(22, 3).toInt() != serie.toInt())
        return QString::number(chave.mid(22, 3).toInt());
    return serie;
}

void Publicar(TLayoutEfd layout, const QString& provisorio, const QString& caminho)
{
    const QStringList faltas = ConferenciaEfd::Conferir(layout, provisorio);
    if (!faltas.isEmpty()) {
        QFile::remove(provisorio);
        throw TErroArquivoFiscal(QStringLiteral("O arquivo não passou na conferência do leiaute:\n") + faltas.join('\n'));
    }
    QFile::remove(caminho + QStringLiteral(".anterior"));
    if (QFile::exists(caminho))
        QFile::rename(caminho, caminho + QStringLiteral(".anterior"));
    if (!QFile::rename(provisorio, caminho)) {
        QFile::rename(caminho + QStringLiteral(".anterior"), caminho);
        throw TErroArquivoFiscal(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(caminho));
    }
    QFile::remove(caminho + QStringLiteral(".anterior"));
}
}
