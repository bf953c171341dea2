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

namespace {
struct TNotaPropria {
    int codigo = 0, numero = 0, cliente = 0, transportador = 0;
    QString chave;
    Decimal pesoB, total;
};

TNotaPropria AcharNota(TConexao& c, TTransacao& tr, int empresa, int numero) {
    TConsulta q(c, QStringLiteral("SELECT FIRST 1 CODIGO, NUMERO, CHAVE, ID_CLIENTE, ID_TRANSPORTADOR, PESOB, TOTAL FROM NFE_MASTER "
                                  "WHERE FKEMPRESA = :E AND NUMERO = :N ORDER BY CODIGO DESC"), &tr);
    q.Param("E").ComoInteiro(empresa);
    q.Param("N").ComoInteiro(numero);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QStringLiteral("Nota não foi encontrada ou não foi gerada por este emitente!"));
    TNotaPropria n;
    n.codigo = q.Campo(0).ComoInteiro();
    n.numero = q.Campo(1).ComoInteiro();
    n.chave = q.Campo(2).ComoTexto().trimmed();
    n.cliente = q.Campo(3).EhNulo() ? 0 : q.Campo(3).ComoInteiro();
    n.transportador = q.Campo(4).EhNulo() ? 0 : q.Campo(4).ComoInteiro();
    n.pesoB = q.Campo(5).EhNulo() ? Decimal(0, 3) : q.Campo(5).ComoDecimal();
    n.total = q.Campo(6).EhNulo() ? Decimal(0, 2) : q.Campo(6).ComoDecimal();
    return n;
}

// The recipient of the note's customer: found by the CNPJ as stored, else created from the customer.
int DestinatarioDoCliente(TConexao& c, TTransacao& tr, int cliente, int empresa, int usuario) {
    TConsulta p(c, QStringLiteral("SELECT RAZAO, CNPJ, IE, ENDERECO, NUMERO, BAIRRO, CODMUN, CEP, UF, MUNICIPIO, TIPO FROM PESSOA "
                                  "WHERE CODIGO = :C"), &tr);
    p.Param("C").ComoInteiro(cliente);
    p.Abrir();
    if (p.Vazia()) throw Excecao(QStringLiteral("O cliente da nota não está cadastrado."));
    const auto t = [&](int i) { return p.Campo(i).EhNulo() ? QString() : p.Campo(i).ComoTexto().trimmed(); };
    TConsulta busca(c, QStringLiteral("SELECT FIRST 1 CODIGO FROM CTE_DESTINATARIO WHERE CNPJ = :D ORDER BY CODIGO"), &tr);
    busca.Param("D").ComoTexto(t(1));
    busca.Abrir();
    if (!busca.Vazia() && !t(1).isEmpty()) return busca.Campo(0).ComoInteiro();
    TConsulta i(c, QStringLiteral("INSERT INTO CTE_DESTINATARIO (CODIGO, NOME, CNPJ, PESSOA, IE, ENDERECO, NUMERO, BAIRRO, ID_CIDADE, "
                                  "CIDADE, CEP, UF, FK_EMPRESA, FK_USUARIO, ATIVO) VALUES (GEN_ID(GEN_CTE_DESTINATARIO_ID, 1), "
                                  ":N, :D, :P, :IE, :EN, :NU, :BA, :IDC, :CI, :CEP, :UF, :E, :U, 1) RETURNING CODIGO"), &tr);
    i.Param("N").ComoTexto(t(0).left(50));
    i.Param("D").ComoTexto(t(1));
    if (t(10).isEmpty()) i.Param("P").Nulo();
    else i.Param("P").ComoTexto(t(10));
    i.Param("IE").ComoTexto(t(2).left(20));
    i.Param("EN").ComoTexto(t(3).left(50));
    i.Param("NU").ComoTexto(t(4).left(10));
    i.Param("BA").ComoTexto(t(5).left(35));
    i.Param("IDC").ComoInteiro(t(6).toInt());
    i.Param("CI").ComoTexto(t(9).left(35));
    i.Param("CEP").ComoTexto(t(7).left(8));
    i.Param("UF").ComoTexto(t(8).left(2));
    i.Param("E").ComoInteiro(empresa);
    i.Param("U").ComoInteiro(usuario);
    i.Executar();
    return i.Campo(0).ComoInteiro();
}
}  // namespace

TImportacaoNFe ImportarNFePorNumero(TConexao& c, int codigoCTe, int empresa, int usuario, const QString& numeroDigitado) {
    const QString numero = numeroDigitado.trimmed();
    if (numero.isEmpty()) throw Excecao(QStringLiteral("Digite o número da Nota"));
    LogPasso(QStringLiteral("CTe"), QStringLiteral("importar NF-e no CT-e pelo numero"), QStringLiteral("NF-e ") + numero);
    bool ok = numero.size() <= 9;
    for (QChar ch : numero) ok = ok && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    if (!ok || numero.toInt() <= 0) throw Excecao(QStringLiteral("O número da Nota tem só dígitos (até 9)."));
    TImportacaoNFe r;
    TNotaPropria nota;
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        nota = AcharNota(c, tr, empresa, numero.toInt());
        r.numero = nota.numero;
        r.semPeso = nota.pesoB.EhZero();
        // The main product: the one sold in the largest quantity, at its largest price.
        TConsulta pr(c, QStringLiteral("SELECT FIRST 1 COALESCE(p.DESCRICAO, MAX(d.DESCRICAO)), MAX(d.PRECO) FROM NFE_DETALHE d "
                                       "LEFT JOIN PRODUTO p ON p.CODIGO = d.ID_PRODUTO WHERE d.FKNFE = :N "
                                       "GROUP BY d.ID_PRODUTO, p.DESCRICAO ORDER BY MAX(d.QTD) DESC"), &tr);
        pr.Param("N").ComoInteiro(nota.codigo);
        pr.Abrir();
        const QString descricao = pr.Vazia() || pr.Campo(0).EhNulo() ? QString() : pr.Campo(0).ComoTexto().trimmed();
        const Decimal preco = pr.Vazia() || pr.Campo(1).EhNulo() ? Decimal(0, 2) : pr.Campo(1).ComoDecimal();
        TConsulta ja(c, QStringLiteral("SELECT FIRST 1 1 FROM CTE_DETALHE d JOIN CTE_MASTER m ON m.CODIGO = d.FK_CTE_MASTER "
                                       "WHERE d.CHAVE = :K AND m.SITUACAO = 'T'"), &tr);
        ja.Param("K").ComoTexto(nota.chave);
        ja.Abrir();
        r.jaCadastrada = !ja.Vazia() && !nota.chave.isEmpty();
        r.destinatario = DestinatarioDoCliente(c, tr, nota.cliente, empresa, usuario);
        TConsulta h(c, QStringLiteral("UPDATE CTE_MASTER m SET FK_REMETENTE = 0, FKTRANSPORTADOR = :TR, FK_DESTINATARIO = :DEST, "
                                      "UFINI = (SELECT UF FROM EMPRESA WHERE CODIGO = m.FKEMPRESA), "
                                      "UFFIM = (SELECT UF FROM CTE_DESTINATARIO WHERE CODIGO = :DEST), "
                                      "CODMUNINI = (SELECT ID_CIDADE FROM EMPRESA WHERE CODIGO = m.FKEMPRESA), "
                                      "CODMUNFIM = (SELECT ID_CIDADE FROM CTE_DESTINATARIO WHERE CODIGO = :DEST), "
                                      "MUNICIPIOINI = (SELECT CIDADE FROM EMPRESA WHERE CODIGO = m.FKEMPRESA), "
                                      "MINICIPIOFIM = (SELECT CIDADE FROM CTE_DESTINATARIO WHERE CODIGO = :DEST), "
                                      "RECEBIDO = 0, VALOR_SERVICO = 0, METRAGEM = '1' WHERE CODIGO = :C AND SITUACAO = 'A'"), &tr);
        h.Param("TR").ComoInteiro(nota.transportador);
        h.Param("DEST").ComoInteiro(r.destinatario);
        h.Param("C").ComoInteiro(codigoCTe);
        h.Executar();
        if (h.RegistrosAfetados() != 1) throw Excecao(QStringLiteral("Só um CT-e ABERTO recebe NF-e importada."));
        TConsulta it(c, QStringLiteral("INSERT INTO CTE_DETALHE (CODIGO, FK_CTE_MASTER, CHAVE, NUMERO, FK_DESTINATARIO, DESCRICAO, QTD, "
                                       "UNIDADE, PRECO, TOTAL) VALUES (GEN_ID(GEN_CTE_DETALHE_ID, 1), :C, :K, :N, :D, :DESC, :Q, 'KG', "
                                       ":P, :V)"), &tr);
        it.Param("C").ComoInteiro(codigoCTe);
        it.Param("K").ComoTexto(nota.chave.left(44));
        it.Param("N").ComoInteiro(nota.numero);
        it.Param("D").ComoInteiro(r.destinatario);
        it.Param("DESC").ComoTexto(descricao.left(100));
        it.Param("Q").ComoDecimal(nota.pesoB);
        it.Param("P").ComoDecimal(preco);
        it.Param("V").ComoDecimal(nota.total);
        it.Executar();
        // The totals over every item; a taxed service receives the cargo value.
        TConsulta t(c, QStringLiteral("UPDATE CTE_MASTER SET VALOR_CARGA = (SELECT COALESCE(SUM(TOTAL), 0) FROM CTE_DETALHE WHERE "
                                      "FK_CTE_MASTER = :C), QTD = (SELECT COALESCE(SUM(QTD), 0) FROM CTE_DETALHE WHERE FK_CTE_MASTER = :C), "
                                      "METRAGEM = '1' WHERE CODIGO = :C"), &tr);
        t.Param("C").ComoInteiro(codigoCTe);
        t.Executar();
        TConsulta rc(c, QStringLiteral("UPDATE CTE_MASTER SET RECEBIDO = VALOR_CARGA WHERE CODIGO = :C AND ALIQUOTA_ICMS > 0"), &tr);
        rc.Param("C").ComoInteiro(codigoCTe);
        rc.Executar();
    });
    LogInfo(QStringLiteral("CTe"), QStringLiteral("NF-e importada no CT-e pelo numero"),
            QStringLiteral("NF-e %1 no CT-e %2, destinatario %3, peso bruto %4").arg(r.numero).arg(codigoCTe).arg(r.destinatario).arg(nota.pesoB.ParaTexto()));
    if (r.semPeso)
        LogAviso(QStringLiteral("CTe"), QStringLiteral("NF-e sem peso bruto: a carga do CT-e ficou sem o peso dela"),
                 QStringLiteral("NF-e %1 pelo numero, NFE_MASTER.PESOB vazio").arg(r.numero));
    return r;
}
