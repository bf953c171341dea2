#include "fiscal/transport/EditorCTe.h"

#include "fiscal/transport/DocumentoCTe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

#include <QRegularExpression>

namespace {
const Decimal kMaximo = Decimal(999999999999999LL, 0);   // NUMERIC(18,2) keeps 16 integer digits; the layout 13

QString Texto(const TConsulta& q, int i) { return q.Campo(i).EhNulo() ? QString() : q.Campo(i).ComoTexto().trimmed(); }
Decimal Valor(const TConsulta& q, int i) { return q.Campo(i).EhNulo() ? Decimal() : q.Campo(i).ComoDecimal(); }

bool SoDigitosAscii(const QString& s) {
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

void ConferirValor(const QString& rotulo, const Decimal& v) {
    if (v < Decimal()) throw Excecao(QStringLiteral("%1 não pode ser negativo.").arg(rotulo));
    if (v > kMaximo) throw Excecao(QStringLiteral("%1 grande demais.").arg(rotulo));
}

void ConferirTexto(const QString& rotulo, const QString& s, int maximo) {
    if (s.size() > maximo) throw Excecao(QStringLiteral("%1: no máximo %2 caracteres.").arg(rotulo).arg(maximo));
}

void ConferirData(const QString& rotulo, const QDate& d, bool obrigatoria) {
    if (!d.isValid()) {
        if (obrigatoria) throw Excecao(QStringLiteral("Informe a %1.").arg(rotulo));
        return;
    }
    if (d.year() < 2000 || d.year() > 2099) throw Excecao(QStringLiteral("%1 fora do intervalo aceito.").arg(rotulo));
}

void ConferirCabecalho(const TCabecalhoCTe& c) {
    static const QStringList csts = {"", "00", "20", "40", "41", "51", "60", "90", "99"};
    if (!csts.contains(c.Cst)) throw Excecao(QStringLiteral("CST do ICMS inválido: use 00, 20, 40, 41, 51, 60, 90 ou 99."));
    if (!c.Metragem.isEmpty() && !QStringList{"0", "1", "2", "3", "4"}.contains(c.Metragem))
        throw Excecao(QStringLiteral("Unidade da carga inválida."));
    if (c.Tomador != QLatin1String("0") && c.Tomador != QLatin1String("1"))
        throw Excecao(QStringLiteral("O tomador do serviço é o remetente ou o destinatário."));
    if (c.Finalidade != 0 && c.Finalidade != 1) throw Excecao(QStringLiteral("Tipo do CT-e inválido: NORMAL ou COMPLEMENTAR."));
    if (c.Cfop != 0 && (c.Cfop < 1000 || c.Cfop > 7999)) throw Excecao(QStringLiteral("CFOP inválido."));
    if (c.Transportador < 0 || c.Destinatario < 0 || c.Remetente < 0 || c.CodMunIni < 0 || c.CodMunFim < 0)
        throw Excecao(QStringLiteral("Código inválido no cabeçalho do CT-e."));
    for (const auto& [rotulo, uf] : {std::pair{QStringLiteral("UF de origem"), c.UFIni}, {QStringLiteral("UF de destino"), c.UFFim}})
        if (!uf.isEmpty() && !QRegularExpression(QStringLiteral("^[A-Z]{2}$")).match(uf).hasMatch())
            throw Excecao(QStringLiteral("%1 inválida.").arg(rotulo));
    if (!c.ChaveReferenciada.isEmpty() && (c.ChaveReferenciada.size() != 44 || !SoDigitosAscii(c.ChaveReferenciada)))
        throw Excecao(QStringLiteral("A chave referenciada tem 44 dígitos."));
    if (c.Finalidade == 1 && c.ChaveReferenciada.isEmpty())
        throw Excecao(QStringLiteral("Informe a chave do CT-e complementado (Chave Referenciada)."));
    ConferirTexto(QStringLiteral("Placa"), c.Placa, 7);
    ConferirTexto(QStringLiteral("Município de origem"), c.MunIni, 40);
    ConferirTexto(QStringLiteral("Município de destino"), c.MunFim, 40);
    ConferirTexto(QStringLiteral("Informações do Fisco"), c.ObsFisco, 2000);
    ConferirTexto(QStringLiteral("Informações do Contribuinte"), c.ObsContribuinte, 2000);
    ConferirData(QStringLiteral("Data de Emissão"), c.Data, true);
    ConferirData(QStringLiteral("Data de Entrega"), c.DataEntrega, false);
    if (c.DataEntrega.isValid() && c.DataEntrega < c.Data)
        throw Excecao(QStringLiteral("A Data de Entrega não pode ser anterior à Data de Emissão."));
    ConferirValor(QStringLiteral("Quantidade"), c.Qtd);
    ConferirValor(QStringLiteral("Valor da Carga"), c.ValorCarga);
    ConferirValor(QStringLiteral("Base Cálculo"), c.Base);
    ConferirValor(QStringLiteral("Valor do Serviço"), c.ValorServico);
    ConferirValor(QStringLiteral("Valor Recebido"), c.Recebido);
    ConferirValor(QStringLiteral("Outros Tributos"), c.OutrosTributos);
    if (c.Aliquota < Decimal() || c.Aliquota > Decimal(100, 0)) throw Excecao(QStringLiteral("Alíquota entre 0 e 100."));
}

// Writes run only on an open CT-e of the editor.
void ExigirAberto(TConexao& c, TTransacao& tr, int codigoCTe) {
    TConsulta q(c, QStringLiteral("SELECT SITUACAO FROM CTE_MASTER WHERE CODIGO = :C WITH LOCK"), &tr);
    q.Param("C").ComoInteiro(codigoCTe);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QStringLiteral("O CT-e %1 não foi encontrado.").arg(codigoCTe));
    if (Texto(q, 0) != QLatin1String("A")) throw Excecao(QStringLiteral("Só um CT-e ABERTO pode ser alterado."));
}

void ConferirItem(const TItemEditorCTe& i) {
    if (i.Numero < 0 || i.Numero > 999999999) throw Excecao(QStringLiteral("Número do documento inválido."));
    ConferirTexto(QStringLiteral("Descrição"), i.Descricao, 100);
    if (!i.Chave.isEmpty() && (i.Chave.size() != 44 || !SoDigitosAscii(i.Chave)))
        throw Excecao(QStringLiteral("A chave do documento tem 44 dígitos."));
    ConferirValor(QStringLiteral("Preço"), i.Preco);
    ConferirValor(QStringLiteral("Quantidade"), i.Qtd);
    // Checked in floating point: the product of two large decimals would overflow.
    if (i.Qtd.ParaDouble() * i.Preco.ParaDouble() > 1e15) throw Excecao(QStringLiteral("Total do item grande demais."));
}

void PreencherItem(TConsulta& q, const TItemEditorCTe& i) {
    q.Param("N").ComoInteiro(i.Numero);
    q.Param("D").ComoTexto(i.Descricao);
    q.Param("K").ComoTexto(i.Chave);
    q.Param("P").ComoDecimal(i.Preco.Arredondado(2));
    q.Param("Q").ComoDecimal(i.Qtd.Arredondado(3));
    q.Param("T").ComoDecimal((i.Qtd.Arredondado(3) * i.Preco.Arredondado(2)).Arredondado(2));
}

void ConferirSeguradora(const TSeguradoraCTe& s) {
    static const QStringList responsaveis = {"Emitente do CT-e", "Tomador de Serviço"};
    if (!responsaveis.contains(s.Responsavel)) throw Excecao(QStringLiteral("Responsável: Emitente do CT-e ou Tomador de Serviço."));
    ConferirTexto(QStringLiteral("Nome da seguradora"), s.Nome, 100);
    ConferirTexto(QStringLiteral("Apólice"), s.Apolice, 100);
    ConferirTexto(QStringLiteral("Averbação"), s.Averbacao, 100);
    ConferirValor(QStringLiteral("Valor segurado"), s.Valor);
}

void PreencherSeguradora(TConsulta& q, const TSeguradoraCTe& s) {
    q.Param("R").ComoTexto(s.Responsavel);
    q.Param("N").ComoTexto(s.Nome);
    q.Param("A").ComoTexto(s.Apolice);
    q.Param("AV").ComoTexto(s.Averbacao);
    q.Param("V").ComoDecimal(s.Valor.Arredondado(0));
}
}  // namespace

TCabecalhoCTe LerCabecalhoCTe(TConexao& c, int codigo) {
    TConsulta q(c, QStringLiteral("SELECT CODIGO, FKEMPRESA, NUMERO, SERIE, CFOP, FKTRANSPORTADOR, FK_DESTINATARIO, FK_REMETENTE, "
                                  "FINALIDADE, DATA, DATA_ENTREGA, FK_VEICULO, TOMADOR, UFINI, MUNICIPIOINI, CODMUNINI, UFFIM, "
                                  "MINICIPIOFIM, CODMUNFIM, DOCUMENTO, OBS_FISCO, OBS_CONTRIBUINTE, CHAVE_REFERENCIADA, METRAGEM, "
                                  "CST_ICMS, SITUACAO, QTD, VALOR_CARGA, BASE_ICMS, ALIQUOTA_ICMS, VALOR_SERVICO, RECEBIDO, "
                                  "VALOR_ICMS, OUTROS_TRIBUTOS FROM CTE_MASTER WHERE CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QStringLiteral("O CT-e %1 não foi encontrado.").arg(codigo));
    TCabecalhoCTe h;
    const auto inteiro = [&](int i) { return Texto(q, i).toInt(); };
    h.Codigo = inteiro(0);
    h.Empresa = inteiro(1);
    h.Numero = inteiro(2);
    h.Serie = inteiro(3);
    h.Cfop = inteiro(4);
    h.Transportador = inteiro(5);
    h.Destinatario = inteiro(6);
    h.Remetente = inteiro(7);
    h.Finalidade = inteiro(8);
    if (!q.Campo(9).EhNulo()) h.Data = q.Campo(9).ComoData();
    if (!q.Campo(10).EhNulo()) h.DataEntrega = q.Campo(10).ComoData();
    h.Placa = Texto(q, 11);
    h.Tomador = Texto(q, 12) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    h.UFIni = Texto(q, 13);
    h.MunIni = Texto(q, 14);
    h.CodMunIni = inteiro(15);
    h.UFFim = Texto(q, 16);
    h.MunFim = Texto(q, 17);
    h.CodMunFim = inteiro(18);
    h.DocumentoAvulso = Texto(q, 19) == QLatin1String("S");
    h.ObsFisco = Texto(q, 20);
    h.ObsContribuinte = Texto(q, 21);
    h.ChaveReferenciada = Texto(q, 22);
    h.Metragem = Texto(q, 23);
    h.Cst = Texto(q, 24);
    h.Situacao = Texto(q, 25);
    h.Qtd = Valor(q, 26);
    h.ValorCarga = Valor(q, 27);
    h.Base = Valor(q, 28);
    h.Aliquota = Valor(q, 29);
    h.ValorServico = Valor(q, 30);
    h.Recebido = Valor(q, 31);
    h.ValorIcms = Valor(q, 32);
    h.OutrosTributos = Valor(q, 33);
    return h;
}

void GravarCabecalhoCTe(TConexao& c, const TCabecalhoCTe& h) {
    ConferirCabecalho(h);
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        ExigirAberto(c, tr, h.Codigo);
        TConsulta u(c, QStringLiteral("UPDATE CTE_MASTER SET CFOP = :CFOP, FKTRANSPORTADOR = :TR, FK_DESTINATARIO = :DE, "
                                      "FK_REMETENTE = :RE, FINALIDADE = :FI, DATA = :DA, DATA_ENTREGA = :DE2, FK_VEICULO = :PL, "
                                      "TOMADOR = :TO, UFINI = :UI, MUNICIPIOINI = :MI, CODMUNINI = :CI, UFFIM = :UF, "
                                      "MINICIPIOFIM = :MF, CODMUNFIM = :CF, DOCUMENTO = :DOC, OBS_FISCO = :OF, "
                                      "OBS_CONTRIBUINTE = :OC, CHAVE_REFERENCIADA = :CR, METRAGEM = :ME, CST_ICMS = :CST, "
                                      "QTD = :Q, VALOR_CARGA = :VC, BASE_ICMS = :B, ALIQUOTA_ICMS = :AL, VALOR_SERVICO = :VS, "
                                      "RECEBIDO = :RC, VALOR_ICMS = :VI, OUTROS_TRIBUTOS = :OT, TOTAL = :VS WHERE CODIGO = :C"), &tr);
        const auto texto = [&](const char* p, const QString& v) {
            if (v.isEmpty()) u.Param(QString::fromLatin1(p)).Nulo();
            else u.Param(QString::fromLatin1(p)).ComoTexto(v);
        };
        u.Param("CFOP").ComoInteiro(h.Cfop);
        u.Param("TR").ComoInteiro(h.Transportador);
        u.Param("DE").ComoInteiro(h.Destinatario);
        u.Param("RE").ComoInteiro(h.Remetente);
        u.Param("FI").ComoInteiro(h.Finalidade);
        u.Param("DA").ComoData(h.Data);
        if (h.DataEntrega.isValid()) u.Param("DE2").ComoData(h.DataEntrega);
        else u.Param("DE2").Nulo();
        texto("PL", h.Placa.toUpper());
        u.Param("TO").ComoTexto(h.Tomador);
        texto("UI", h.UFIni);
        texto("MI", h.MunIni);
        u.Param("CI").ComoInteiro(h.CodMunIni);
        texto("UF", h.UFFim);
        texto("MF", h.MunFim);
        u.Param("CF").ComoInteiro(h.CodMunFim);
        u.Param("DOC").ComoTexto(h.DocumentoAvulso ? QStringLiteral("S") : QStringLiteral("N"));
        texto("OF", h.ObsFisco);
        texto("OC", h.ObsContribuinte);
        texto("CR", h.ChaveReferenciada);
        texto("ME", h.Metragem);
        texto("CST", h.Cst);
        u.Param("Q").ComoDecimal(h.Qtd.Arredondado(3));
        u.Param("VC").ComoDecimal(h.ValorCarga.Arredondado(2));
        u.Param("B").ComoDecimal(h.Base.Arredondado(2));
        u.Param("AL").ComoDecimal(h.Aliquota.Arredondado(2));
        u.Param("VS").ComoDecimal(h.ValorServico.Arredondado(2));
        u.Param("RC").ComoDecimal(h.Recebido.Arredondado(2));
        // Only "00" and "99" carry a computed ICMS value; every other CST stores 0.
        u.Param("VI").ComoDecimal(ValorIcmsCTe(h.Cst, h.Base, h.Aliquota));
        u.Param("OT").ComoDecimal(h.OutrosTributos.Arredondado(2));
        u.Param("C").ComoInteiro(h.Codigo);
        u.Executar();
    });
}

QString FaltaParaTransmitir(TConexao& c, int codigo) {
    const TCabecalhoCTe h = LerCabecalhoCTe(c, codigo);
    if (h.Placa.isEmpty()) return QStringLiteral("Informe a Placa");
    if (h.Cst.isEmpty()) return QStringLiteral("Informe o CST");
    if (h.Metragem.isEmpty()) return QStringLiteral("Informe a Metragem");
    if (ItensDoCTe(c, codigo).empty()) return QStringLiteral("Informe os itens da NF-e");
    return {};
}

TSituacaoEditorCTe SituacaoDoEditor(const QString& s) {
    TSituacaoEditorCTe r;
    r.Editavel = r.Gravar = r.Importar = s == QLatin1String("A");
    r.Transmitir = s == QLatin1String("A") || s == QLatin1String("O");
    r.Imprimir = s == QLatin1String("T") || s == QLatin1String("O");
    return r;
}

std::vector<TItemEditorCTe> ItensDoCTe(TConexao& c, int codigoCTe) {
    TConsulta q(c, QStringLiteral("SELECT CODIGO, NUMERO, DESCRICAO, CHAVE, PRECO, QTD, TOTAL FROM CTE_DETALHE "
                                  "WHERE FK_CTE_MASTER = :C ORDER BY CODIGO"));
    q.Param("C").ComoInteiro(codigoCTe);
    q.Abrir();
    std::vector<TItemEditorCTe> r;
    for (; !q.Eof(); q.Proximo()) {
        TItemEditorCTe i;
        i.Codigo = q.Campo(0).ComoInteiro();
        i.Numero = Texto(q, 1).toInt();
        i.Descricao = Texto(q, 2);
        i.Chave = Texto(q, 3);
        i.Preco = Valor(q, 4);
        i.Qtd = Valor(q, 5);
        i.Total = Valor(q, 6);
        r.push_back(i);
    }
    return r;
}

int IncluirItemCTe(TConexao& c, int codigoCTe, const TItemEditorCTe& item) {
    ConferirItem(item);
    int codigo = 0;
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        ExigirAberto(c, tr, codigoCTe);
        TConsulta cf(c, QStringLiteral("SELECT 1 FROM CTE_MASTER m JOIN CFOP f ON f.CODIGO = m.CFOP WHERE m.CODIGO = :C "
                                       "AND f.ATIVO = 'S' AND f.TIPO = 'S'"), &tr);
        cf.Param("C").ComoInteiro(codigoCTe);
        cf.Abrir();
        if (cf.Vazia()) throw Excecao(QStringLiteral("CFOP não encontrado!"));
        TConsulta i(c, QStringLiteral("INSERT INTO CTE_DETALHE (CODIGO, FK_CTE_MASTER, NUMERO, DESCRICAO, CHAVE, UNIDADE, PRECO, QTD, "
                                      "TOTAL) VALUES (GEN_ID(GEN_CTE_DETALHE_ID, 1), :M, :N, :D, :K, 'KG', :P, :Q, :T) RETURNING CODIGO"), &tr);
        i.Param("M").ComoInteiro(codigoCTe);
        PreencherItem(i, item);
        i.Executar();
        codigo = i.Campo(0).ComoInteiro();
    });
    return codigo;
}

void AlterarItemCTe(TConexao& c, int codigoCTe, const TItemEditorCTe& item) {
    ConferirItem(item);
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        ExigirAberto(c, tr, codigoCTe);
        TConsulta u(c, QStringLiteral("UPDATE CTE_DETALHE SET NUMERO = :N, DESCRICAO = :D, CHAVE = :K, PRECO = :P, QTD = :Q, TOTAL = :T "
                                      "WHERE CODIGO = :I AND FK_CTE_MASTER = :M"), &tr);
        PreencherItem(u, item);
        u.Param("I").ComoInteiro(item.Codigo);
        u.Param("M").ComoInteiro(codigoCTe);
        u.Executar();
        if (u.RegistrosAfetados() != 1) throw Excecao(QStringLiteral("O item não pertence a este CT-e."));
    });
}

void ExcluirItemCTe(TConexao& c, int codigoCTe, int codigoItem) {
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        ExigirAberto(c, tr, codigoCTe);
        TConsulta d(c, QStringLiteral("DELETE FROM CTE_DETALHE WHERE CODIGO = :I AND FK_CTE_MASTER = :M"), &tr);
        d.Param("I").ComoInteiro(codigoItem);
        d.Param("M").ComoInteiro(codigoCTe);
        d.Executar();
    });
}

std::vector<TSeguradoraCTe> SeguradorasDoCTe(TConexao& c, int codigoCTe) {
    TConsulta q(c, QStringLiteral("SELECT CODIGO, RESPONSAVEL, NOME, APOLICE, AVERBACAO, VALOR_SEGURADO FROM CTE_SEGURADORA "
                                  "WHERE FK_CTE = :C ORDER BY CODIGO"));
    q.Param("C").ComoInteiro(codigoCTe);
    q.Abrir();
    std::vector<TSeguradoraCTe> r;
    for (; !q.Eof(); q.Proximo()) {
        TSeguradoraCTe s;
        s.Codigo = q.Campo(0).ComoInteiro();
        s.Responsavel = Texto(q, 1);
        s.Nome = Texto(q, 2);
        s.Apolice = Texto(q, 3);
        s.Averbacao = Texto(q, 4);
        s.Valor = Valor(q, 5);
        r.push_back(s);
    }
    return r;
}

int IncluirSeguradoraCTe(TConexao& c, int codigoCTe, const TSeguradoraCTe& s) {
    ConferirSeguradora(s);
    int codigo = 0;
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        ExigirAberto(c, tr, codigoCTe);
        TConsulta i(c, QStringLiteral("INSERT INTO CTE_SEGURADORA (CODIGO, FK_CTE, RESPONSAVEL, NOME, APOLICE, AVERBACAO, VALOR_SEGURADO) "
                                      "VALUES (GEN_ID(GEN_CTE_SEGURADORA_ID, 1), :M, :R, :N, :A, :AV, :V) RETURNING CODIGO"), &tr);
        i.Param("M").ComoInteiro(codigoCTe);
        PreencherSeguradora(i, s);
        i.Executar();
        codigo = i.Campo(0).ComoInteiro();
    });
    return codigo;
}

void AlterarSeguradoraCTe(TConexao& c, int codigoCTe, const TSeguradoraCTe& s) {
    ConferirSeguradora(s);
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        ExigirAberto(c, tr, codigoCTe);
        TConsulta u(c, QStringLiteral("UPDATE CTE_SEGURADORA SET RESPONSAVEL = :R, NOME = :N, APOLICE = :A, AVERBACAO = :AV, "
                                      "VALOR_SEGURADO = :V WHERE CODIGO = :I AND FK_CTE = :M"), &tr);
        PreencherSeguradora(u, s);
        u.Param("I").ComoInteiro(s.Codigo);
        u.Param("M").ComoInteiro(codigoCTe);
        u.Executar();
    });
}

void ExcluirSeguradoraCTe(TConexao& c, int codigoCTe, int codigoSeguradora) {
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        ExigirAberto(c, tr, codigoCTe);
        TConsulta d(c, QStringLiteral("DELETE FROM CTE_SEGURADORA WHERE CODIGO = :I AND FK_CTE = :M"), &tr);
        d.Param("I").ComoInteiro(codigoSeguradora);
        d.Param("M").ComoInteiro(codigoCTe);
        d.Executar();
    });
}

std::vector<TOpcaoCTe> OpcoesDoEditorCTe(TConexao& c, TListaEditorCTe lista, int /*empresa*/) {
    QString sql;
    switch (lista) {
    case TListaEditorCTe::Cfops:
        sql = QStringLiteral("SELECT CODIGO, CODIGO || ' - ' || COALESCE(DESCRICAO, ''), '' FROM CFOP WHERE ATIVO = 'S' AND TIPO = 'S' ORDER BY CODIGO");
        break;
    case TListaEditorCTe::Transportadoras:
        sql = QStringLiteral("SELECT CODIGO, NOME, '' FROM TRANSPORTADORA ORDER BY NOME");
        break;
    case TListaEditorCTe::Veiculos:
        sql = QStringLiteral("SELECT PLACA, PLACA || ' - ' || COALESCE(DESCRICAO, ''), UF FROM VEICULOS_CAVALO ORDER BY PLACA");
        break;
    case TListaEditorCTe::Cidades:
        sql = QStringLiteral("SELECT CODIGO, DESCRICAO, UF FROM CIDADE ORDER BY DESCRICAO");
        break;
    case TListaEditorCTe::Destinatarios:
        sql = QStringLiteral("SELECT CODIGO, NOME, UF FROM CTE_DESTINATARIO ORDER BY NOME");
        break;
    case TListaEditorCTe::Remetentes:
        sql = QStringLiteral("SELECT CODIGO, NOME, UF FROM CTE_REMETENTE ORDER BY NOME");
        break;
    case TListaEditorCTe::Empresas:
        sql = QStringLiteral("SELECT CODIGO, RAZAO, UF FROM EMPRESA ORDER BY RAZAO");
        break;
    }
    TConsulta q(c, sql);
    q.Abrir();
    std::vector<TOpcaoCTe> r;
    for (; !q.Eof(); q.Proximo()) r.push_back({Texto(q, 0), Texto(q, 1), Texto(q, 2)});
    return r;
}

QStringList ReboquesDoCavalo(TConexao& c, const QString& placa) {
    TConsulta q(c, QStringLiteral("SELECT PLACA FROM VEICULOS_REBOQUE WHERE PLACA_CAVALO = :P ORDER BY CODIGO"));
    q.Param("P").ComoTexto(placa.trimmed().toUpper());
    q.Abrir();
    QStringList r;
    for (; !q.Eof(); q.Proximo()) r << Texto(q, 0);
    return r;
}

QString FantasiaDaEmpresa(TConexao& c, int empresa) {
    TConsulta q(c, QStringLiteral("SELECT FANTASIA FROM EMPRESA WHERE CODIGO = :C"));
    q.Param("C").ComoInteiro(empresa);
    q.Abrir();
    return q.Vazia() ? QString() : Texto(q, 0);
}
