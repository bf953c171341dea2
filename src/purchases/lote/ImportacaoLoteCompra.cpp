#include "purchases/lote/ImportacaoLoteCompra.h"

#include "core/data/Dados.h"
#include "core/data/ExcecoesDados.h"
#include "core/data/VezDeGravar.h"
#include "core/data/XmlDeCompra.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "purchases/entrada/LeitorNFeCompra.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {
const QString kArea = QStringLiteral("Compras");

Decimal V(const TValor& v) { return v.value_or(Decimal()); }
using ImportacaoLoteCompra::RemoverAcentos;

// Only a to z change case here, as the batch import always did.
QString Maiusculas(const QString& t) {
    QString r = t;
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return r;
}

QString Documento(const QString& digitos, QString& tipo) {
    if (digitos.size() == 14) {
        tipo = QString::fromUtf8("JURÍDICA");
        return QStringLiteral("%1.%2.%3/%4-%5").arg(digitos.mid(0, 2), digitos.mid(2, 3), digitos.mid(5, 3), digitos.mid(8, 4), digitos.mid(12, 2));
    }
    if (digitos.size() == 11) {
        tipo = QString::fromUtf8("FÍSICA");
        return QStringLiteral("%1.%2.%3-%4").arg(digitos.mid(0, 3), digitos.mid(3, 3), digitos.mid(6, 3), digitos.mid(9, 2));
    }
    tipo.clear();
    return digitos;
}

int Fornecedor(TDados& d, TTransacao& tr, const TEmit& e) {
    QString tipo;
    const QString doc = Documento(e.CNPJ.isEmpty() ? e.CPF : e.CNPJ, tipo);
    {
        TConsulta q(d.Conexao, QStringLiteral("select first 1 CODIGO from PESSOA where CNPJ = :C"), &tr);
        q.Param("C").ComoTexto(doc);
        q.Abrir();
        if (!q.Vazia()) return q.Campo(0).ComoInteiro();
    }
    const int codigo = d.Numerador(QStringLiteral("PESSOA"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {}, &tr);
    using namespace ImportacaoLoteCompra;
    TConsulta q(d.Conexao,
                QStringLiteral("insert into PESSOA (EMPRESA, CODIGO, RAZAO, FANTASIA, ENDERECO, BAIRRO, MUNICIPIO, NUMERO, CODMUN, UF, CEP, "
                               "FONE1, CNPJ, TIPO, IE, ATIVO, LIMITE, FATURA, CHEQUE, CCF, SPC, ISENTO, ADM, TRAN, CLI, FAB, FUN, FORN, "
                               "DT_CADASTRO) values (:EMPRESA, :CODIGO, :RAZAO, :FANTASIA, :ENDERECO, :BAIRRO, :MUNICIPIO, :NUMERO, "
                               ":CODMUN, :UF, :CEP, :FONE, :CNPJ, :TIPO, :IE, 'S', 0, 'N', 'N', 'N', 'N', '2', 'N', 'N', 'N', 'N', 'N', "
                               "'S', :HOJE)"),
                &tr);
    q.Param("EMPRESA").ComoInteiro(d.idEmpresa);
    q.Param("CODIGO").ComoInteiro(codigo);
    q.Param("RAZAO").ComoTexto(Maiusculas(RemoverAcentos(e.xNome)).left(50));
    q.Param("FANTASIA").ComoTexto(Maiusculas(RemoverAcentos(e.xFant.isEmpty() ? e.xNome : e.xFant)).left(50));
    q.Param("ENDERECO").ComoTexto(Maiusculas(RemoverAcentos(e.enderEmit.xLgr)).left(50));
    q.Param("BAIRRO").ComoTexto(Maiusculas(RemoverAcentos(e.enderEmit.xBairro)).left(35));
    q.Param("MUNICIPIO").ComoTexto(e.enderEmit.xMun.toUpper().left(35));
    q.Param("NUMERO").ComoTexto(e.enderEmit.nro.left(10));
    q.Param("CODMUN").ComoInteiro(e.enderEmit.cMun.toInt());
    q.Param("UF").ComoTexto(e.enderEmit.UF.toUpper().left(2));
    q.Param("CEP").ComoTexto(e.enderEmit.CEP.left(8));
    q.Param("FONE").ComoTexto(e.enderEmit.fone.left(20));
    q.Param("CNPJ").ComoTexto(doc);
    q.Param("TIPO").ComoTexto(tipo);
    q.Param("IE").ComoTexto(e.IE);
    q.Param("HOJE").ComoData(Relogio::Agora().date());
    q.Executar();
    return codigo;
}

int Produto(TDados& d, TTransacao& tr, const TProd& p) {
    const QString descricao = Maiusculas(p.xProd.left(100).trimmed());
    const QString barra = p.cEAN.trimmed();
    const bool comBarra = !barra.isEmpty() && barra != QLatin1String("SEM GTIN");
    for (const QString& desc : {descricao, RemoverAcentos(descricao)}) {
        TConsulta q(d.Conexao, QStringLiteral("select first 1 CODIGO from PRODUTO where DESCRICAO = :D") +
                                   (comBarra ? QStringLiteral(" and CODBARRA = :B") : QString()),
                    &tr);
        q.Param("D").ComoTexto(desc);
        if (comBarra) q.Param("B").ComoTexto(barra);
        q.Abrir();
        if (!q.Vazia()) return q.Campo(0).ComoInteiro();
    }
    const int codigo = d.Numerador(QStringLiteral("PRODUTO"), QStringLiteral("CODIGO"), QStringLiteral("N"), {}, {}, &tr);
    // The tax fields come from the company's defaults, copied in the statement itself.
    TConsulta q(d.Conexao,
                QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, CODBARRA, UNIDADE, NCM, CEST, PR_CUSTO, PR_VENDA, TIPO, "
                               "GRUPO, ATIVO, DT_CADASTRO, QTD_MIN, REMEDIO, GRADE, COMBUSTIVEL, IMPRIME_TICKET, PRECO_VARIAVEL, SERVICO, "
                               "COMPOSICAO, RESTAUTANTE, PAGA_COMISSAO, EFISCAL, CFOP, CSOSN, CSTICMS, ALIQ_ICM, CSTE, CSTS, ALIQ_PIS, "
                               "ALIQ_COF, CSTIPI, ALIQ_IPI, CFOP_EXTERNO, CSOSN_EXTERNO, CST_EXTERNO, ALIQ_ICMS_EXTERNO) "
                               "select :CODIGO, :EMPRESA, :DESCRICAO, :BARRA, :UNIDADE, :NCM, :CEST, :CUSTO, :CUSTO, "
                               "'00-MERCADORIA PARA REVENDA', 1, 'S', :HOJE, 1, 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'S', 'S', "
                               "E.CFOP, E.CSOSN, E.CST_ICMS, coalesce(E.ALIQ_ICMS, 0), E.CST_ENTRADA, E.CST_SAIDA, coalesce(E.ALIQ_PIS, 0), "
                               "coalesce(E.ALIQ_COF, 0), E.CST_IPI, coalesce(E.ALIQ_IPI, 0), E.CFOP_EXTERNO, E.CSOSN_EXTERNO, E.CST_EXTERNO, "
                               "coalesce(E.ALIQ_ICMS_EXTERNO, 0) "
                               "from EMPRESA E where E.CODIGO = :EMPRESA"),
                &tr);
    q.Param("CODIGO").ComoInteiro(codigo);
    q.Param("EMPRESA").ComoInteiro(d.idEmpresa);
    q.Param("DESCRICAO").ComoTexto(Maiusculas(RemoverAcentos(p.xProd)).left(100));
    q.Param("BARRA").ComoTexto(p.cEAN.left(20));
    q.Param("UNIDADE").ComoTexto(p.uCom.left(3));
    q.Param("NCM").ComoTexto(p.NCM);
    q.Param("CEST").ComoTexto(p.CEST);
    q.Param("CUSTO").ComoDecimal(p.vUnCom);
    q.Param("HOJE").ComoData(Relogio::Agora().date());
    q.Executar();
    if (q.RegistrosAfetados() != 1) throw Excecao(QStringLiteral("A empresa %1 não está cadastrada.").arg(d.idEmpresa));
    return codigo;
}

QString UfDaEmpresa(TDados& d, TTransacao& tr) {
    TConsulta q(d.Conexao, QStringLiteral("select UF from EMPRESA where CODIGO = :E"), &tr);
    q.Param("E").ComoInteiro(d.idEmpresa);
    q.Abrir();
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed().toUpper();
}

// Files are written one computer at a time: holding this turn until the
// commit makes a second computer importing the same note wait, then find the
// purchase recorded (its supplier too) instead of writing it again.
void TomarVezDoLote(TDados& d, TTransacao& tr) { TomarVez(d.Conexao, tr, QStringLiteral("COMPRA_XML")); }

QString ChaveDoProtocolo(const QByteArray& xml) {
    static const QRegularExpression ch(QStringLiteral("<infProt[^>]*>.*?<chNFe>\\s*([0-9A-Z]{44})\\s*</chNFe>"),
                                       QRegularExpression::DotMatchesEverythingOption);
    return ch.match(QString::fromUtf8(xml)).captured(1);
}

void GravarCompra(TDados& d, TTransacao& tr, const TNotaDoFornecedor& n, const QString& chave, int fornecedor) {
    const TInfNFe& inf = n.Nota.infNFe;
    const TICMSTot& t = inf.total.ICMSTot;
    const int id = d.Numerador(QStringLiteral("COMPRA"), QStringLiteral("ID"), QStringLiteral("N"), {}, {}, &tr);
    TConsulta c(d.Conexao,
                QStringLiteral("insert into COMPRA (ID, EMPRESA, FORNECEDOR, STATUS, DTENTRADA, DTEMISSAO, NR_NOTA, MODELO, SERIE, CHAVE, "
                               "SUBTOTAL, FRETE, SEGURO, DESPESAS, DESCONTO, TOTAL, BASE_ICM, TOTAL_ICM, BASE_ST, TOTAL_ST, TOTAL_IPI, "
                               "BASE_IPI, TOTAL_PIS, BASE_PIS, TOTAL_COF, BASE_COF, XML, GERA_CP, GERA_ES, AJUSTA_PC, AJUSTA_PV, EHFISCAL, "
                               "LEUXML) values (:ID, :EMPRESA, :FORN, 'F', :EMI, :EMI, :NR, 55, :SERIE, :CHAVE, :VPROD, :VFRETE, :VSEG, "
                               ":VOUTRO, :VDESC, :VNF, :VBC, :VICMS, :VBCST, :VST, :VIPI, :VIPI, :VPIS, :VPIS, :VCOF, :VCOF, :XML, 'N', "
                               "'N', 'N', 'N', 'S', 'S')"),
                &tr);
    c.Param("ID").ComoInteiro(id);
    c.Param("EMPRESA").ComoInteiro(d.idEmpresa);
    c.Param("FORN").ComoInteiro(fornecedor);
    c.Param("EMI").ComoData(inf.ide.dhEmi.toLocalTime().date());
    c.Param("NR").ComoTexto(inf.ide.nNF);
    c.Param("SERIE").ComoTexto(inf.ide.serie);
    c.Param("CHAVE").ComoTexto(chave);
    c.Param("VPROD").ComoDecimal(t.vProd);
    c.Param("VFRETE").ComoDecimal(t.vFrete);
    c.Param("VSEG").ComoDecimal(t.vSeg);
    c.Param("VOUTRO").ComoDecimal(t.vOutro);
    c.Param("VDESC").ComoDecimal(t.vDesc);
    c.Param("VNF").ComoDecimal(t.vNF);
    c.Param("VBC").ComoDecimal(t.vBC);
    c.Param("VICMS").ComoDecimal(t.vICMS);
    c.Param("VBCST").ComoDecimal(t.vBCST);
    c.Param("VST").ComoDecimal(t.vST);
    c.Param("VIPI").ComoDecimal(t.vIPI);
    c.Param("VPIS").ComoDecimal(t.vPIS);
    c.Param("VCOF").ComoDecimal(t.vCOFINS);
    c.Param("XML").ComoTexto(QString::fromUtf8(n.Xml));
    c.Executar();
    const bool mesmaUF = inf.emitente.enderEmit.UF.trimmed().toUpper() == UfDaEmpresa(d, tr);
    const bool simples = inf.emitente.CRT.trimmed() == QLatin1String("1");
    for (const TDet& det : inf.det) {
        const TICMS& icms = det.imposto.ICMS;
        QString cst = icms.orig + icms.CST;
        if (simples || (icms.CST == QLatin1String("00") && V(icms.vICMS).EhZero())) cst = QStringLiteral("041");
        TConsulta i(d.Conexao,
                    QStringLiteral("insert into COMPRA_ITENS (ID, FK_COMPRA, EMPRESA, ITEM, FK_PRODUTO, QTD, VL_UNITARIO, VL_ITEM, FRETE1, "
                                   "SEGURO, DESPESA, DESCONTO, BLOQUEADO, CST_ICM, CSOSN, BASE_ICMS, ALIQ_ICMS, VL_ICMS, BASE_ST, ALIQ_ST, "
                                   "VL_ST, CST_IPI, BASE_IPI, ALIQ_IPI, VL_IPI, CST_PIS, BASE_PIS, ALIQ_PIS, VL_PIS, CST_COF, BASE_COF, "
                                   "ALIQ_COF, VL_COF, CFOP) values (:ID, :COMPRA, :EMPRESA, :ITEM, :PRODUTO, :QTD, :VUN, :VPROD, :FRETE, "
                                   ":SEG, :OUTRO, :DESC, 'S', :CST, :CSOSN, :BC, :PICMS, :VICMS, :BCST, :PST, :VST, :CSTIPI, :BCIPI, "
                                   ":PIPI, :VIPI, :CSTPIS, :BCPIS, :PPIS, :VPIS, :CSTCOF, :BCCOF, :PCOF, :VCOF, :CFOP)"),
                    &tr);
        i.Param("ID").ComoInteiro(d.Numerador(QStringLiteral("COMPRA_ITENS"), QStringLiteral("ID"), QStringLiteral("N"), {}, {}, &tr));
        i.Param("COMPRA").ComoInteiro(id);
        i.Param("EMPRESA").ComoInteiro(d.idEmpresa);
        i.Param("ITEM").ComoInteiro(det.nItem.toInt());
        i.Param("PRODUTO").ComoInteiro(Produto(d, tr, det.prod));
        i.Param("QTD").ComoDecimal(det.prod.qCom);
        i.Param("VUN").ComoDecimal(det.prod.vUnCom);
        i.Param("VPROD").ComoDecimal(det.prod.vProd);
        i.Param("FRETE").ComoDecimal(V(det.prod.vFrete));
        i.Param("SEG").ComoDecimal(V(det.prod.vSeg));
        i.Param("OUTRO").ComoDecimal(V(det.prod.vOutro));
        i.Param("DESC").ComoDecimal(V(det.prod.vDesc));
        i.Param("CST").ComoTexto(cst);
        i.Param("CSOSN").ComoTexto(icms.CSOSN);
        i.Param("BC").ComoDecimal(V(icms.vBC));
        i.Param("PICMS").ComoDecimal(V(icms.pICMS));
        i.Param("VICMS").ComoDecimal(V(icms.vICMS));
        i.Param("BCST").ComoDecimal(V(icms.vBCST));
        i.Param("PST").ComoDecimal(V(icms.pICMSST));
        i.Param("VST").ComoDecimal(V(icms.vICMSST));
        const TIPI ipi = det.imposto.IPI.value_or(TIPI{});
        i.Param("CSTIPI").ComoTexto(ipi.CST.left(2));
        i.Param("BCIPI").ComoDecimal(V(ipi.vBC));
        i.Param("PIPI").ComoDecimal(V(ipi.pIPI));
        i.Param("VIPI").ComoDecimal(V(ipi.vIPI));
        const TPISCOFINS pis = det.imposto.PIS.value_or(TPISCOFINS{}), cof = det.imposto.COFINS.value_or(TPISCOFINS{});
        i.Param("CSTPIS").ComoTexto(pis.CST);
        i.Param("BCPIS").ComoDecimal(V(pis.vBC));
        i.Param("PPIS").ComoDecimal(V(pis.aliquota));
        i.Param("VPIS").ComoDecimal(V(pis.valor));
        i.Param("CSTCOF").ComoTexto(cof.CST);
        i.Param("BCCOF").ComoDecimal(V(cof.vBC));
        i.Param("PCOF").ComoDecimal(V(cof.aliquota));
        i.Param("VCOF").ComoDecimal(V(cof.valor));
        i.Param("CFOP").ComoTexto(mesmaUF ? QStringLiteral("1102") : QStringLiteral("2102"));
        i.Executar();
    }
}
}  // namespace

namespace ImportacaoLoteCompra {

QString RemoverAcentos(const QString& texto) {
    static const QString de = QString::fromUtf8("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");
    static const QString para = QString::fromUtf8("AAEOUAOAEIOUÇUAAEOUAOAEIOUÇU");
    QString r = texto;
    for (QChar& c : r)
        if (const qsizetype i = de.indexOf(c); i >= 0) c = para[i];
    return r;
}

QStringList ArquivosDaPasta(const QString& pasta) {
    return QDir(pasta).entryList({QStringLiteral("*.*xml")}, QDir::Files, QDir::NoSort);
}

bool ImportarArquivo(TDados& d, const QString& caminho, const TRegrasDaLeitura& regras) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly) || f.size() > regras.Limite)
        throw Excecao(QString::fromUtf8("O arquivo não é um XML de nota fiscal que dê para ler: pode estar vazio, cortado ou ser de outro tipo de documento."));
    const QByteArray bruto = f.readAll();
    const QString texto = QString::fromUtf8(bruto);
    if (!texto.contains(QLatin1String("<infNFe")))
        throw Excecao(QString::fromUtf8("O arquivo não é um XML de nota fiscal que dê para ler: pode estar vazio, cortado ou ser de outro tipo de documento."));
    if (const QString motivo = LeitorNFeCompra::MotivoNaoCompra(texto); !motivo.isEmpty())
        throw Excecao(QString(motivo).replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' ')));
    // Another model (an NFC-e) is passed over without a word.
    if (LeitorNFeCompra::ValorInteiroDaTag(texto, QStringLiteral("mod")) != 55) return false;
    // Checked as the single XML entry checks it: schema, signature, recipient, key.
    const TNotaDoFornecedor nota = LeitorNFeCompra::Ler(bruto, regras);
    const QString chave = ChaveDoProtocolo(bruto).isEmpty() ? nota.Chave : ChaveDoProtocolo(bruto);
    // The purchase row keeps the XML itself, committed (and synced) with it:
    // this copy for the folder of the suppliers' files need not wait on the disk.
    GravarXmlDeCompra(d.Conexao, d.idEmpresa, texto, nota.Chave, false);
    bool gravou = false;
    const auto gravar = [&](TTransacao& tr) {
        TomarVezDoLote(d, tr);
        // By company and key: the index on COMPRA (EMPRESA, CHAVE), not a walk of every purchase per file.
        TConsulta q(d.Conexao, QStringLiteral("select first 1 ID from COMPRA where EMPRESA = :E and CHAVE = :C"), &tr);
        q.Param("E").ComoInteiro(d.idEmpresa);
        q.Param("C").ComoTexto(chave);
        q.Abrir();
        if (!q.Vazia()) return;   // recorded before: nothing written or changed
        GravarCompra(d, tr, nota, chave, Fornecedor(d, tr, nota.Nota.infNFe.emitente));
        gravou = true;
    };
    for (int tentativa = 1;; ++tentativa) {
        try {
            gravou = false;
            EmTransacaoPropria(d.Conexao, gravar);
            return gravou;
        } catch (const std::exception& e) {
            // The turn was held by another computer that has just committed:
            // again, now seeing what it wrote.
            if (!EhConflitoDeTrava(e) || tentativa == 3) throw;
            LogAviso(kArea, QStringLiteral("lote XML: outro computador gravava ao mesmo tempo"), chave);
        }
    }
}

TResultadoLote Processar(TDados& d, const QString& pasta, const QStringList& nomes, const TRegrasDaLeitura& regras,
                         const std::function<void(int)>& aCada) {
    TResultadoLote r;
    r.listados = static_cast<int>(nomes.size());
    for (int i = 0; i < nomes.size(); ++i) {
        try {
            ImportarArquivo(d, QDir(pasta).filePath(nomes[i]), regras);
        } catch (const std::exception& e) {
            const auto* x = dynamic_cast<const Excecao*>(&e);
            const QString motivo = x ? x->Mensagem() : QString::fromUtf8(e.what());
            r.erros << nomes[i] + QLatin1Char('|') + QString(motivo).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
            LogAviso(kArea, QStringLiteral("lote XML: arquivo com falha"), r.erros.last());
        }
        if (aCada) aCada(i);
    }
    return r;
}

QString Mensagem(const TResultadoLote& r) {
    const QString fim = QStringLiteral("As notas ficam gravadas como compras, sem movimentar o estoque (nem o fiscal) e sem gerar contas a pagar.");
    if (r.erros.isEmpty()) return QStringLiteral("%1 arquivo(s) importado(s).").arg(r.listados) + "\r\n\r\n" + fim;
    return QStringLiteral("%1 arquivo(s) importado(s) e %2 com falha.").arg(r.Importados()).arg(r.erros.size()) + "\r\n\r\n" +
           QString::fromUtf8("Abra a aba Erros para ver o motivo de cada um: o que falhou não foi importado.") + "\r\n\r\n" + fim;
}
}  // namespace ImportacaoLoteCompra
