#pragma once
// The words of the purchase entry's dialogs, in one place so every screen of
// the entry speaks alike. Line breaks are CR LF; money is "R$ #,##0.00".
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>

namespace TextosCompras {
QString FormatarReais(const Decimal& valor);
QString SingularOuPlural(int n, const QString& singular, const QString& plural);

QString TituloXmlIlegivel();
QString TextoVerifiqueXml();
QString TextoArquivoSemNFe();
QString TituloItensVinculados();
QString TextoItensVinculados(int porBarra, int porDescricao);
QString NotaDesvincular();
QString TituloMesmaDescricao();
QString TextoMesmaDescricao(int n);
QString TituloBonificacaoNaNota();
QString TextoBonificacaoNaNota(int n, const Decimal& valor);
QString TituloConversaoEmbalagem();
QString TextoConversaoEmbalagem(int exatos, int sugeridos, int semFator);
QString TituloDuplicataMenorQueNota();
QString NotaUsarVencimentosDaNota();
QString TituloDuplicatasDaNota();
QString NotaParcelarManualmente();
QString TextoDiferencaPorBonificacao(const Decimal& bonificacao, const Decimal& duplicatas, const Decimal& totalNota);
QString TextoDuplicatasDaNota(int n, const QDate& ultimo, const QDate& primeiro, const Decimal& total);
QString TextoConferenciaParcelas(const Decimal& bonificacao, const Decimal& totalNota, const Decimal& parcelas);
QString NotaAjusteParcelas();
QString TextoParcelasComPagamento(int n);
QString TextoParcelasManuais();
QString TituloProdutoSemPreco();
QString TextoVinculadoSemPreco(int n);
QString NotaColunaPrVenda();
QString TextoCustoNaoAtualizado(int n);
QString TextoPrecoNaoAtualizado(int n);

// Registering the note's products and tidying their descriptions.
QString TituloGrupoProdutosNovos();
QString NotaCriarGrupo();
QString TextoItensSemGrupo(int n);
QString TextoAplicarGrupo(int n, const QString& grupo);
QString TituloProdutoJaCadastrado();
QString TextoProdutosJaExistem();
QString NotaCodigoDeBarrasRepetido();
QString NotaCodigoDeBarrasNovo();
QString TextoVincularAoExistente(const QString& descricao);
QString TituloCadastroDosProdutos();
QString TextoResumoCadastro(int cadastrados, int vinculados, int semPreco, int semGrupo);
QString NotaItensSemGrupo(int semGrupo);
QString TituloMargemDaNota();
QString TextoEmpresaSemMargem();
QString TextoInformeMargem();
QString NotaMargemEmBranco();
QString TituloAplicarATodos();
QString TextoAplicarATodos(const QString& campo, int linhas, const Decimal& valor);
QString NotaSoEstaLinha();
QString TituloAjusteDescricao(bool repetido);
QString TextoAjusteDescricao(int n, int existentes, bool repetido);
QString NotaAjusteDescricao(int existentes);
}
