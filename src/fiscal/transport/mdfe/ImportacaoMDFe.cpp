#include "fiscal/transport/mdfe/ImportacaoMDFe.h"

#include "core/log/Log.h"
#include "fiscal/transport/mdfe/DocumentoMDFe.h"
#include "platform/base/Decimal.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/Xml.h"

#include <QHash>
#include <QStringList>
#include <optional>
#include <libxml/tree.h>

namespace {
const QString kMDFe = QStringLiteral("MDFe");

QString TextoDoModelo(int modelo) {
    return modelo == 67 ? QStringLiteral("CT-e OS (modelo 67)") : QStringLiteral("documento modelo %1").arg(modelo);
}
QString TextoFSDA(int numero) {
    return QStringLiteral("O CT-e %1 foi emitido em contingência FS-DA, e no MDF-e esse CT-e exige o segundo código de barras do DACTE, que "
                          "o sistema não envia: a Sefaz recusaria o manifesto (rejeição 602).\r\n\r\nEste CT-e não pode ir num MDF-e "
                          "emitido por este sistema.").arg(numero);
}

struct TDestinatario {
    QString Documento, Nome, IE, Endereco, Numero, Bairro, Cidade, CEP, UF;
    int IdCidade = 0;
};

struct TItem {
    QString Chave, TipoMDFe;
    int Numero = 0;
    Decimal Valor, Peso;
};

// The recipient by its cleaned CNPJ/CPF, registered when new.
int GarantirDestinatario(TConexao& c, TTransacao& tr, const TDestinatario& d, int empresa, int usuario) {
    TConsulta q(c, QStringLiteral("select first 1 CODIGO from CTE_DESTINATARIO where CNPJ = :D order by CODIGO"), &tr);
    q.Param("D").ComoTexto(d.Documento);
    q.Abrir();
    if (!q.Vazia()) return q.Campo(0).ComoInteiro();
    TConsulta i(c, QStringLiteral("insert into CTE_DESTINATARIO (CODIGO, NOME, CNPJ, PESSOA, IE, ENDERECO, NUMERO, BAIRRO, ID_CIDADE, CIDADE, "
                                  "CEP, UF, FK_USUARIO, FK_EMPRESA) values (GEN_ID(GEN_CTE_DESTINATARIO_ID, 1), :N, :D, :P, :IE, :E, :NU, :B, "
                                  ":IC, :C, :CEP, :UF, :U, :EMP) returning CODIGO"), &tr);
    i.Param("N").ComoTexto(d.Nome.left(50));
    i.Param("D").ComoTexto(d.Documento);
    if (d.Documento.size() == 11) i.Param("P").ComoTexto(QStringLiteral("FÍSICA"));
    else if (d.Documento.size() == 14) i.Param("P").ComoTexto(QStringLiteral("JURÍDICA"));
    else i.Param("P").Nulo();
    i.Param("IE").ComoTexto(d.IE.left(20));
    i.Param("E").ComoTexto(d.Endereco.left(50));
    i.Param("NU").ComoTexto(d.Numero.left(10));
    i.Param("B").ComoTexto(d.Bairro.left(35));
    i.Param("IC").ComoInteiro(d.IdCidade);
    i.Param("C").ComoTexto(d.Cidade.left(35));
    i.Param("CEP").ComoTexto(d.CEP.left(8));
    i.Param("UF").ComoTexto(d.UF.left(2));
    i.Param("U").ComoInteiro(usuario);
    i.Param("EMP").ComoInteiro(empresa);
    i.Executar();
    return i.Campo(0).ComoInteiro();
}

// The item and the manifest's end of the route, type and totals, in one transaction.
TImportacaoMDFe Gravar(TConexao& c, int mdfe, const TItem& item, const TDestinatario* dest, int destinatario, int usuario) {
    TImportacaoMDFe r;
    try {
        EmTransacaoPropria(c, [&](TTransacao& tr) {
            TConsulta m(c, QStringLiteral("select FK_EMPRESA, SITUACAO from MDFE_MASTER where CODIGO = :C"), &tr);
            m.Param("C").ComoInteiro(mdfe);
            m.Abrir();
            if (m.Vazia() || m.Campo(1).ComoTexto().trimmed() != QLatin1String("A"))
                throw Excecao(QStringLiteral("Só um MDF-e ABERTO recebe documentos."));
            const int empresa = m.Campo(0).ComoInteiro();
            TConsulta e(c, QStringLiteral("select count(*) from MDFE_DETALHE where FK_MDFE_MASTER = :C and CHAVE = :K"), &tr);
            e.Param("C").ComoInteiro(mdfe);
            e.Param("K").ComoTexto(item.Chave);
            e.Abrir();
            if (e.Campo(0).ComoInteiro() > 0) throw Excecao(QStringLiteral("Esta chave já está no manifesto."));
            if (dest) destinatario = GarantirDestinatario(c, tr, *dest, empresa, usuario);
            TConsulta i(c, QStringLiteral("insert into MDFE_DETALHE (CODIGO, FK_MDFE_MASTER, CHAVE, NUMERO, FK_DESTINATARIO, VALOR, PESO, FK_EMPRESA, "
                                          "FK_USUARIO) values (GEN_ID(GEN_MDFE_DETALHE_ID, 1), :C, :K, :N, :D, :V, :P, :E, :U)"), &tr);
            i.Param("C").ComoInteiro(mdfe);
            i.Param("K").ComoTexto(item.Chave);
            i.Param("N").ComoInteiro(item.Numero);
            if (destinatario > 0) i.Param("D").ComoInteiro(destinatario); else i.Param("D").Nulo();
            i.Param("V").ComoDecimal(item.Valor);
            i.Param("P").ComoDecimal(item.Peso);
            i.Param("E").ComoInteiro(empresa);
            i.Param("U").ComoInteiro(usuario);
            i.Executar();
            TConsulta u(c, QStringLiteral("update MDFE_MASTER m set TIPO_MDFE = :T, UNIDADE_CARGA = '1', "
                                          "UF_FIM = coalesce((select d.UF from CTE_DESTINATARIO d where d.CODIGO = :D), UF_FIM), "
                                          "ID_DESTINO = coalesce((select d.ID_CIDADE from CTE_DESTINATARIO d where d.CODIGO = :D), ID_DESTINO), "
                                          "QTD_CTE = (select count(*) from MDFE_DETALHE x where x.FK_MDFE_MASTER = m.CODIGO), "
                                          "VALOR_CARGA = (select coalesce(sum(x.VALOR), 0) from MDFE_DETALHE x where x.FK_MDFE_MASTER = m.CODIGO), "
                                          "QTD_CARGA = (select coalesce(sum(x.PESO), 0) from MDFE_DETALHE x where x.FK_MDFE_MASTER = m.CODIGO) "
                                          "where m.CODIGO = :C"), &tr);
            u.Param("T").ComoTexto(item.TipoMDFe);
            if (destinatario > 0) u.Param("D").ComoInteiro(destinatario); else u.Param("D").Nulo();
            u.Param("C").ComoInteiro(mdfe);
            u.Executar();
        });
    } catch (const std::exception& e) {
        // Another computer brought the same key in first: the unique index kept this one out.
        if (ConflitoOuDuplicada(e)) throw Excecao(QStringLiteral("Esta chave já está no manifesto."));
        throw;
    }
    r.Importado = true;
    if (item.Peso.EhZero()) r.Mensagem = QStringLiteral("O documento %1 entrou com peso bruto 0: confira o peso antes de transmitir.").arg(item.Numero);
    LogInfo(kMDFe, QStringLiteral("documento importado"),
            QStringLiteral("%1 %2 no MDF-e %3, destinatario %4").arg(item.TipoMDFe).arg(item.Numero).arg(mdfe).arg(destinatario));
    return r;
}

TDestinatario LerDestinatario(xmlNode* dest) {
    TDestinatario d;
    xmlNode* ender = nullptr;
    for (xmlNode* f = dest ? dest->children : nullptr; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE && NomeXml(f).startsWith(QLatin1String("ender"))) ender = f;
    d.Documento = LimparDocumento(TextoDe(dest, "CNPJ").isEmpty() ? TextoDe(dest, "CPF") : TextoDe(dest, "CNPJ"));
    d.Nome = TextoDe(dest, "xNome").simplified();
    d.IE = TextoDe(dest, "IE").trimmed();
    d.Endereco = TextoDe(ender, "xLgr").simplified();
    d.Numero = TextoDe(ender, "nro").trimmed();
    d.Bairro = TextoDe(ender, "xBairro").simplified();
    d.IdCidade = TextoDe(ender, "cMun").toInt();
    d.Cidade = TextoDe(ender, "xMun").simplified();
    d.CEP = TextoDe(ender, "CEP").trimmed();
    d.UF = TextoDe(ender, "UF").trimmed().toUpper();
    return d;
}

Decimal Numero(const QString& t) { return Decimal::Ler(t.trimmed()).value_or(Decimal()); }

// The first gross weight in kg; else the first in tons times 1000; else 0.
Decimal PesoDoCTe(xmlNode* infCarga) {
    std::optional<Decimal> kg, ton;
    for (xmlNode* q = infCarga ? infCarga->children : nullptr; q; q = q->next) {
        if (q->type != XML_ELEMENT_NODE || NomeXml(q) != QLatin1String("infQ")) continue;
        if (!TextoDe(q, "tpMed").toUpper().contains(QLatin1String("BRUTO"))) continue;
        const QString unidade = TextoDe(q, "cUnid").trimmed();
        if (unidade == QLatin1String("01") && !kg) kg = Numero(TextoDe(q, "qCarga"));
        if (unidade == QLatin1String("02") && !ton) ton = Numero(TextoDe(q, "qCarga"));
    }
    if (kg) return *kg;
    if (ton) return *ton * *Decimal::Ler(QStringLiteral("1000"));
    return Decimal();
}

TImportacaoMDFe Recusa(const QString& texto) {
    LogAviso(kMDFe, QStringLiteral("documento recusado na importacao"), texto);
    return {false, texto};
}
}  // namespace

bool ValidarCTePorNumero(TConexao& c, int numero, int empresa, QString& mensagem, int& codigo) {
    TConsulta q(c, QStringLiteral("select CODIGO, coalesce(MODELO, 57) as MODELO, SERIE, SITUACAO, CHAVE from CTE_MASTER where NUMERO = :NUMERO "
                                  "and FKEMPRESA = :EMPRESA order by SERIE, CODIGO"));
    q.Param("NUMERO").ComoInteiro(numero);
    q.Param("EMPRESA").ComoInteiro(empresa);
    q.Abrir();
    int candidatos = 0, outroModelo = 0;
    QString chave, situacao;
    QStringList series;
    for (; !q.Eof(); q.Proximo()) {
        const QString k = q.Campo(4).EhNulo() ? QString() : q.Campo(4).ComoTexto().trimmed();
        const int modelo = k.size() == 44 ? k.mid(20, 2).toInt() : q.Campo(1).ComoInteiro();
        const QString sit = q.Campo(3).EhNulo() ? QString() : q.Campo(3).ComoTexto().trimmed().toUpper();
        if (modelo != 57) outroModelo = modelo;
        else if (sit == QLatin1String("T")) {
            ++candidatos;
            codigo = q.Campo(0).ComoInteiro();
            chave = k;
            series << q.Campo(2).ComoTexto().trimmed();
        } else if (situacao.isEmpty()) situacao = sit.isEmpty() ? QStringLiteral("?") : sit;
    }
    if (candidatos == 1 && chave.size() == 44) {
        if (chave.mid(34, 1) == QLatin1String("5")) return mensagem = TextoFSDA(numero), false;
        return true;
    }
    if (candidatos >= 2) {
        mensagem = QStringLiteral("Há %1 CT-e transmitidos com o número %2 nesta empresa (séries %3), e só o número não diz qual vai no manifesto."
                                  "\r\n\r\nImporte pelo XML do CT-e certo (marque Ler XML).").arg(candidatos).arg(numero).arg(series.join(QStringLiteral(", ")));
    } else if (candidatos == 1) {
        mensagem = QStringLiteral("O CT-e %1 está transmitido mas sem a chave de acesso gravada. Use F6 | Recuperar na lista de CT-e e importe de novo.").arg(numero);
    } else if (!situacao.isEmpty()) {
        static const QHash<QString, QString> textos = {{"A", "ABERTA"}, {"C", "CANCELADA"}, {"D", "DUPLICIDADE"}, {"I", "INUTILIZADA"}};
        mensagem = QStringLiteral("O CT-e %1 não está autorizado pela Sefaz (situação: %2), e o MDF-e só leva CT-e autorizado: a Sefaz recusa o "
                                  "manifesto com a chave de um CT-e que ela não conhece.").arg(numero).arg(textos.value(situacao, situacao));
        if (situacao == QLatin1String("A")) mensagem += QStringLiteral("\r\n\r\nTransmita o CT-e antes de importar.");
        if (situacao == QLatin1String("D"))
            mensagem += QStringLiteral("\r\n\r\nUse F6 | Recuperar na lista de CT-e para trazer a autorização e importe de novo.");
    } else if (outroModelo) {
        mensagem = QStringLiteral("O número %1 é de um %2, e o MDF-e leva só CT-e de carga (modelo 57).").arg(numero).arg(TextoDoModelo(outroModelo));
    } else {
        mensagem = QStringLiteral("Não há CT-e com o número %1 nesta empresa.").arg(numero);
    }
    return false;
}

TImportacaoMDFe ImportarCTePorNumero(TConexao& c, int mdfe, int empresa, int numero, int usuario) {
    LogPasso(kMDFe, QStringLiteral("importar CT-e pelo numero"), QStringLiteral("CT-e %1").arg(numero));
    QString mensagem;
    int codigo = 0;
    if (numero < 1 || numero > 999999999) return Recusa(QStringLiteral("Informe o número do CT-e."));
    if (!ValidarCTePorNumero(c, numero, empresa, mensagem, codigo)) return Recusa(mensagem);
    TConsulta q(c, QStringLiteral("select m.CHAVE, m.NUMERO, m.VALOR_CARGA, m.METRAGEM, m.QTD, d.CODIGO from CTE_MASTER m left join "
                                  "CTE_DESTINATARIO d on d.CODIGO = m.FK_DESTINATARIO where m.CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    TItem item;
    item.TipoMDFe = QStringLiteral("CTE");
    item.Chave = q.Campo(0).ComoTexto().trimmed();
    item.Numero = q.Campo(1).ComoInteiro();
    item.Valor = q.Campo(2).EhNulo() ? Decimal() : q.Campo(2).ComoDecimal();
    const QString unidade = q.Campo(3).EhNulo() ? QString() : q.Campo(3).ComoTexto().trimmed();
    const Decimal qtd = q.Campo(4).EhNulo() ? Decimal() : q.Campo(4).ComoDecimal();
    item.Peso = unidade == QLatin1String("1") ? qtd : unidade == QLatin1String("2") ? qtd * *Decimal::Ler(QStringLiteral("1000")) : Decimal();
    const int destinatario = q.Campo(5).EhNulo() ? 0 : q.Campo(5).ComoInteiro();
    try {
        TImportacaoMDFe r = Gravar(c, mdfe, item, nullptr, destinatario, usuario);
        if (destinatario == 0)
            r.Mensagem = QStringLiteral("O CT-e %1 entrou no MDF-e sem destinatário: ele não tem um destinatário cadastrado.").arg(numero);
        return r;
    } catch (const Excecao& e) {
        return Recusa(e.Mensagem());
    }
}

TImportacaoMDFe ImportarNFePorNumero(TConexao& c, int mdfe, int empresa, int numero, int usuario) {
    LogPasso(kMDFe, QStringLiteral("importar NF-e pelo numero"), QStringLiteral("NF-e %1").arg(numero));
    if (numero < 1 || numero > 999999999) return Recusa(QStringLiteral("Informe o número da NF-e."));
    // Several rows may share the number (series, a redone note): the one the authority has comes first.
    TConsulta q(c, QStringLiteral("select first 1 n.CHAVE, n.NUMERO, n.TOTAL, n.PESOB, n.ID_TRANSPORTADOR, p.RAZAO, p.IE, p.ENDERECO, "
                                  "p.NUMERO, p.BAIRRO, p.MUNICIPIO, p.CEP, p.UF, p.CODMUN, p.CNPJ from NFE_MASTER n left join PESSOA p "
                                  "on p.CODIGO = n.ID_CLIENTE where n.NUMERO = :N and n.FKEMPRESA = :E order by case when "
                                  "char_length(trim(coalesce(n.CHAVE, ''))) = 44 then 0 else 1 end, n.CODIGO desc"));
    q.Param("N").ComoInteiro(numero);
    q.Param("E").ComoInteiro(empresa);
    q.Abrir();
    if (q.Vazia()) return Recusa(QStringLiteral("Nota não foi encontrada!"));
    const auto t = [&](int i) { return q.Campo(i).EhNulo() ? QString() : q.Campo(i).ComoTexto().trimmed(); };
    TItem item;
    item.TipoMDFe = QStringLiteral("NFE");
    item.Chave = t(0);
    item.Numero = numero;
    item.Valor = q.Campo(2).EhNulo() ? Decimal() : q.Campo(2).ComoDecimal();
    item.Peso = q.Campo(3).EhNulo() ? Decimal() : q.Campo(3).ComoDecimal();
    if (item.Chave.size() != 44)
        return Recusa(QStringLiteral("A NF-e %1 não tem a chave de acesso gravada: transmita a nota antes de importar.").arg(numero));
    TDestinatario dest;
    dest.Nome = t(5);
    dest.IE = t(6);
    dest.Endereco = t(7);
    dest.Numero = t(8);
    dest.Bairro = t(9);
    dest.Cidade = t(10);
    dest.CEP = t(11);
    dest.UF = t(12).toUpper();
    dest.IdCidade = t(13).toInt();
    dest.Documento = LimparDocumento(t(14));
    const int transportador = t(4).toInt();
    try {
        TImportacaoMDFe r = Gravar(c, mdfe, item, dest.Documento.isEmpty() ? nullptr : &dest, 0, usuario);
        if (transportador > 0) {
            TConsulta u(c, QStringLiteral("update MDFE_MASTER set FK_TRANSPORTADOR = :T where CODIGO = :C"));
            u.Param("T").ComoInteiro(transportador);
            u.Param("C").ComoInteiro(mdfe);
            u.Executar();
        }
        return r;
    } catch (const Excecao& e) {
        return Recusa(e.Mensagem());
    }
}

TImportacaoMDFe ImportarXmlNoMDFe(TConexao& c, int mdfe, const QByteArray& xml, int usuario) {
    TDocXml doc;
    try {
        doc = LerXmlSeguro(xml);
    } catch (const std::exception&) {
        return Recusa(QStringLiteral("Arquivo Inválido!"));
    }
    xmlNode* raiz = RaizXml(doc.get());
    xmlNode* cte = BuscarXml(raiz, "infCte");
    xmlNode* nfe = BuscarXml(raiz, "infNFe");
    TItem item;
    TDestinatario dest;
    if (cte) {
        item.TipoMDFe = QStringLiteral("CTE");
        item.Chave = AtributoXml(cte, "Id").mid(3);
        xmlNode* ide = BuscarXml(cte, "ide");
        item.Numero = TextoDe(ide, "nCT").toInt();
        const int modelo = TextoDe(ide, "mod").toInt();
        if (modelo != 57) return Recusa(QStringLiteral("O XML é de um %1, e o MDF-e leva só CT-e de carga (modelo 57).").arg(TextoDoModelo(modelo)));
        if (item.Chave.mid(34, 1) == QLatin1String("5")) return Recusa(TextoFSDA(item.Numero));
        const QString cStat = TextoDe(BuscarXml(raiz, "protCTe"), "cStat").trimmed();
        if (TextoDe(ide, "tpEmis") == QLatin1String("1") && cStat != QLatin1String("100") && cStat != QLatin1String("150"))
            return Recusa(QStringLiteral("O XML do CT-e %1 não traz a autorização da Sefaz (o protocolo), e o MDF-e só leva CT-e autorizado. Use o "
                                         "XML autorizado, o que o sistema guarda depois da transmissão.").arg(item.Numero));
        dest = LerDestinatario(BuscarXml(cte, "dest"));
        item.Peso = PesoDoCTe(BuscarXml(cte, "infCarga"));
    } else if (nfe) {
        item.TipoMDFe = QStringLiteral("NFE");
        item.Chave = AtributoXml(nfe, "Id").mid(3);
        item.Numero = TextoDe(BuscarXml(nfe, "ide"), "nNF").toInt();
        item.Valor = Numero(TextoDe(BuscarXml(nfe, "ICMSTot"), "vNF"));
        for (xmlNode* v = BuscarXml(nfe, "transp") ? BuscarXml(nfe, "transp")->children : nullptr; v; v = v->next)
            if (v->type == XML_ELEMENT_NODE && NomeXml(v) == QLatin1String("vol")) item.Peso = item.Peso + Numero(TextoDe(v, "pesoB"));
        dest = LerDestinatario(BuscarXml(nfe, "dest"));
    } else {
        return Recusa(QStringLiteral("O arquivo não é o XML de um CT-e nem de uma NF-e."));
    }
    if (item.Chave.size() != 44) return Recusa(QStringLiteral("O XML não traz a chave de acesso do documento."));
    try {
        return Gravar(c, mdfe, item, &dest, 0, usuario);
    } catch (const Excecao& e) {
        return Recusa(e.Mensagem());
    }
}
